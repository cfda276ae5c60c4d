#pragma once

#include <memory>
#include <utility>

namespace ambrel
{
namespace detail
{
// Owns one object and remembers its concrete class, so that copying the
// owner copies the object as what it really is.
template <typename T>
class CopiedOwner
{
public:
    virtual ~CopiedOwner() = default;
    virtual std::unique_ptr<CopiedOwner> Clone() const = 0;
    virtual T* Get() const = 0;
};

template <typename T, typename U>
class CopiedOwnerOf final : public CopiedOwner<T>
{
public:
    explicit CopiedOwnerOf(std::unique_ptr<U> object) : object(std::move(object)) {}

    std::unique_ptr<CopiedOwner<T>> Clone() const override
    {
        return std::make_unique<CopiedOwnerOf>(std::make_unique<U>(*object));
    }

    T* Get() const override { return object.get(); }

private:
    std::unique_ptr<U> object;
};
} // namespace detail

// An owning pointer with value semantics: copying the pointer copies the
// pointee deeply, as the class it was handed over with.
template <typename T>
class CopiedPtr
{
public:
    CopiedPtr() = default;

    template <typename U>
    explicit CopiedPtr(U* object)
    {
        if (object)
        {
            std::unique_ptr<U> guard(object);
            owner = std::make_unique<detail::CopiedOwnerOf<T, U>>(std::move(guard));
            pointee = owner->Get();
        }
    }

    CopiedPtr(const CopiedPtr& other)
    {
        if (other.owner)
        {
            owner = other.owner->Clone();
            pointee = owner->Get();
        }
    }

    CopiedPtr(CopiedPtr&& other) noexcept
        : owner(std::move(other.owner)), pointee(std::exchange(other.pointee, nullptr))
    {
    }

    CopiedPtr& operator=(const CopiedPtr& other)
    {
        CopiedPtr copy(other);
        swap(copy);
        return *this;
    }

    CopiedPtr& operator=(CopiedPtr&& other) noexcept
    {
        CopiedPtr taken(std::move(other));
        swap(taken);
        return *this;
    }

    ~CopiedPtr() = default;

    // The new object is owned before the old one is destroyed.
    template <typename U>
    void reset(U* object)
    {
        CopiedPtr fresh(object);
        swap(fresh);
    }

    void reset()
    {
        CopiedPtr empty;
        swap(empty);
    }

    void swap(CopiedPtr& other) noexcept
    {
        owner.swap(other.owner);
        std::swap(pointee, other.pointee);
    }

    T* get() const { return pointee; }
    T& operator*() const { return *pointee; }
    T* operator->() const { return pointee; }
    explicit operator bool() const { return pointee != nullptr; }

private:
    std::unique_ptr<detail::CopiedOwner<T>> owner;
    T* pointee = nullptr;
};

template <typename T>
void swap(CopiedPtr<T>& a, CopiedPtr<T>& b) noexcept
{
    a.swap(b);
}
} // namespace ambrel
