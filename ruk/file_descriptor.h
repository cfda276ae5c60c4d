#pragma once

namespace ruk
{
namespace detail
{

// Owns one open file descriptor of the system and closes it when it goes.
class file_descriptor
{
public:
    file_descriptor() = default;
    // Takes a descriptor as open returns it; a negative value holds nothing.
    explicit file_descriptor(int descriptor);
    ~file_descriptor();
    file_descriptor(file_descriptor&& other) noexcept;
    file_descriptor& operator=(file_descriptor&& other) noexcept;
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;

    bool valid() const;
    int get() const;
    // Closes now; the system's error number when that failed (a write the
    // system held back may fail only here), else 0. Holds nothing afterwards.
    int close();

private:
    int descriptor = -1;
};

} // namespace detail
} // namespace ruk
