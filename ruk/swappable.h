#pragma once

namespace ruk
{

// Marker base for classes with a constant-time member swap. It gives the
// derived class a free swap that generic code finds by argument lookup.
template <class Derived>
class swappable
{
    friend void swap(Derived& a, Derived& b) noexcept { a.swap(b); }

protected:
    swappable() = default;
    ~swappable() = default;
};

} // namespace ruk
