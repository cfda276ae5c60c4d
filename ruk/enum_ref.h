#pragma once

#include "ruk/token_container.h"

#include <type_traits>

namespace ruk
{

namespace detail
{
// Only an enumeration with a fixed underlying type can hold every int that a
// file may bring; for any other, an out-of-range value would be undefined.
template <class E, class = void>
struct has_fixed_underlying_type : std::false_type
{
};
template <class E>
struct has_fixed_underlying_type<E, std::void_t<decltype(E{std::underlying_type_t<E>{}})>>
    : std::true_type
{
};
} // namespace detail

// Lets an enumeration travel through a token_container as its integer value.
// Made by enum_as_int and used only as the right operand of << or >>.
template <class E>
class enum_ref
{
    static_assert(std::is_enum<E>::value, "enum_ref needs an enumeration type");

public:
    explicit enum_ref(E& value) : value(value) {}

    E& get() const { return value; }

private:
    E& value;
};

template <class E>
enum_ref<E> enum_as_int(E& value)
{
    return enum_ref<E>(value);
}

template <class E>
token_container& operator<<(token_container& tokens, enum_ref<E> ref)
{
    return tokens << static_cast<int>(ref.get());
}

// Any integer is accepted; the caller judges whether it names a valid value.
template <class E, class = std::enable_if_t<!std::is_const<E>::value>>
token_container& operator>>(token_container& tokens, enum_ref<E> ref)
{
    static_assert(detail::has_fixed_underlying_type<E>::value,
                  "read enumerations need a fixed underlying type, such as enum Type : int");
    int number = 0;
    tokens >> number;
    ref.get() = static_cast<E>(number);
    return tokens;
}

} // namespace ruk
