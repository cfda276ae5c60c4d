#pragma once

namespace mirel
{
// The float nearest to pi.
constexpr float Pi = 3.14159265358979f;
}
