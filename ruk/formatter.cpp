/*
 * Holds the marker texts in a vector indexed by property, filled with defaults on construction and
 * range-checked on each access.
 */
#include "ruk/formatter.h"

#include "ruk/io_exception.h"

namespace ruk
{

namespace formatterDetail
{
constexpr int PropertyCount = 7;
// In the order of format_properties: index 0 is title_begin, index 6 the separator. A new property
// needs an entry here and a higher PropertyCount.
const char* const Defaults[PropertyCount] = {"..:: ", " ::..", ".: ", " :.", "{", "}", ", "};

void CheckProperty(format_properties::type property)
{
    // The enumeration can hold 7 without an enumerator of that value, and the vector's operator[]
    // checks nothing.
    const int index = static_cast<int>(property);
    if (index < 0 || index >= PropertyCount)
        throw io_exception("formatter - unknown property");
}
} // namespace formatterDetail

formatter::formatter()
    : properties(formatterDetail::PropertyCount)
    , timestamp(false)
{
    for (int i = 0; i < formatterDetail::PropertyCount; ++i)
        set_property(static_cast<format_properties::type>(i), formatterDetail::Defaults[i]);
}

void formatter::set_property(format_properties::type property, const std::string& text)
{
    formatterDetail::CheckProperty(property);
    // The literal below is split because \xFC would otherwise take the following b and e as hex
    // digits.
    if (property == format_properties::separator && text.empty())
        throw io_exception("formatter::set_property - leere Trennsequenz \xFC" "bergeben");
    properties[property] = text;
}

const std::string& formatter::get_property(format_properties::type property) const
{
    formatterDetail::CheckProperty(property);
    return properties[property];
}

void formatter::enable_timestamp(bool enable)
{
    timestamp = enable;
}

bool formatter::is_timestamp_enabled() const
{
    return timestamp;
}

} // namespace ruk
