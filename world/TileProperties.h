#pragma once

#include "world/CopiedPtr.h"
#include "world/ItemKind.h"
#include "world/TileCoord.h"

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruk
{
class token_container;
}

// Data a tile carries beyond its type. It forms the tail of the tile's record
// in a level file.
class TileProperty
{
public:
    virtual ~TileProperty() = default;

    // Appends the property's tokens.
    virtual void Serialize(ruk::token_container& tokens) const = 0;
    // Takes the property's tokens from the front of the container.
    virtual void Deserialize(ruk::token_container& tokens) = 0;

protected:
    TileProperty() = default;
    TileProperty(const TileProperty&) = default;
    TileProperty& operator=(const TileProperty&) = default;
};

// The counter of a tile that animates once or comes back; 0 means at rest.
// It is not stored in level files.
class FrameProperty : public TileProperty
{
public:
    explicit FrameProperty(long frame);

    void Serialize(ruk::token_container& tokens) const override;
    void Deserialize(ruk::token_container& tokens) override;

    std::int64_t frame;
};

// The item inside an item block.
class ItemProperty : public TileProperty
{
public:
    ItemProperty();

    void Serialize(ruk::token_container& tokens) const override;
    void Deserialize(ruk::token_container& tokens) override;

    // Whether the item is one of the known kinds (files may hold any number).
    bool IsValid() const;

    ItemKind::ItemType item;
};

// The targets of a teleporter or a switch.
class TargetProperty : public TileProperty
{
public:
    TargetProperty();

    void Serialize(ruk::token_container& tokens) const override;
    // Reads target pairs until the container is empty, so nothing may follow.
    void Deserialize(ruk::token_container& tokens) override;

    std::set<TileCoord, CompareTileCoords> targets;
};

// The text of a signpost. Line breaks travel as '^'.
class TextProperty : public TileProperty
{
public:
    TextProperty();

    void Serialize(ruk::token_container& tokens) const override;
    void Deserialize(ruk::token_container& tokens) override;

    std::string text;
};

// Several properties of one tile, serialised one after the other.
class MultiProperty : public TileProperty
{
public:
    explicit MultiProperty(unsigned count);

    void Serialize(ruk::token_container& tokens) const override;
    void Deserialize(ruk::token_container& tokens) override;

    // The first part of kind T; empty parts are skipped. Throws
    // std::logic_error when no part is a T.
    template <typename T>
    T& GetProperty();
    template <typename T>
    const T& GetProperty() const;

    std::vector<ambrel::CopiedPtr<TileProperty>> parts;
};

template <typename T>
T& MultiProperty::GetProperty()
{
    return const_cast<T&>(static_cast<const MultiProperty&>(*this).GetProperty<T>());
}

template <typename T>
const T& MultiProperty::GetProperty() const
{
    for (const ambrel::CopiedPtr<TileProperty>& part : parts)
        if (const T* found = dynamic_cast<const T*>(part.get()))
            return *found;
    throw std::logic_error("unreachable");
}
