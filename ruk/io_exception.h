#pragma once

#include <stdexcept>
#include <string>

namespace ruk
{

// The one error type of the record file library; the message says it all.
class io_exception : public std::runtime_error
{
public:
    explicit io_exception(const std::string& message);
    ~io_exception() override;
};

} // namespace ruk
