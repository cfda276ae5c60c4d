#pragma once

#include <string>
#include <vector>

namespace ruk
{

namespace format_properties
{
// The seven markers that decide how the lines of a record file look.
enum type
{
    title_begin = 0,
    title_end = 1,
    subtitle_begin = 2,
    subtitle_end = 3,
    sequence_begin = 4,
    sequence_end = 5,
    separator = 6
};
} // namespace format_properties

// The marker texts of a record file. Every reader and writer keeps its own copy.
class formatter
{
public:
    formatter();

    // The separator may not be empty (a line could never be split); every
    // other marker may.
    void set_property(format_properties::type property, const std::string& text);
    const std::string& get_property(format_properties::type property) const;

    // Kept for callers that ask for it; no line ever carries a time stamp.
    void enable_timestamp(bool enable);
    bool is_timestamp_enabled() const;

private:
    std::vector<std::string> properties;
    bool timestamp;
};

} // namespace ruk
