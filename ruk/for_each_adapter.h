#pragma once

#include <iterator>
#include <type_traits>

namespace ruk
{

namespace detail
{

template <class Iterator>
struct for_each_iterator_base
{
    Iterator current;
    Iterator end;
};

// Read-only forward cursor over [current, end).
template <class Iterator>
class for_each_const_iterator
{
public:
    using value_type = typename std::iterator_traits<Iterator>::value_type;

    for_each_const_iterator(Iterator first, Iterator last) : range{first, last} {}

    bool in_range() const { return range.current != range.end; }

    for_each_const_iterator& operator++()
    {
        ++range.current;
        return *this;
    }

    const value_type& operator*() const { return *range.current; }
    const value_type* operator->() const { return &*range.current; }

private:
    for_each_iterator_base<Iterator> range;
};

} // namespace detail

// Hands out a read-only view of a container's range. A loop tests in_range,
// uses the element, then advances:
//     for (auto it = owner.GetItr(); it.in_range(); ++it) use(*it);
template <class Iterator>
class for_each_adapter : public detail::for_each_const_iterator<Iterator>
{
    using base = detail::for_each_const_iterator<Iterator>;

    template <class C>
    using enable_for_container =
        std::enable_if_t<!std::is_base_of<base, std::decay_t<C>>::value>;

public:
    for_each_adapter(Iterator first, Iterator last) : base(first, last) {}

    template <class Container, class = enable_for_container<Container>>
    explicit for_each_adapter(Container& container)
        : base(container.begin(), container.end())
    {
    }
};

} // namespace ruk
