/*
 * Turns the extra data of tiles into tokens and reads it back. The tokens carry no names or
 * counts, so each Deserialize relies on taking them in the order its Serialize wrote them. A
 * MultiProperty passes one container through its parts in turn, each taking up where the previous
 * one stopped.
 */
#include "world/TileProperties.h"

#include "ruk/enum_ref.h"
#include "ruk/token_container.h"

#include <algorithm>

namespace
{
// Signpost texts travel as one token, so line breaks are written as '^'.
constexpr char LineBreak = '\n';
constexpr char StoredLineBreak = '^';
} // namespace

FrameProperty::FrameProperty(long frame) : frame(frame)
{
}

// The counter is not stored: a loaded tile starts as its type gives it.
void FrameProperty::Serialize(ruk::token_container&) const
{
}

void FrameProperty::Deserialize(ruk::token_container&)
{
}

ItemProperty::ItemProperty() : item(ItemKind::Coin)
{
}

void ItemProperty::Serialize(ruk::token_container& tokens) const
{
    tokens << ruk::enum_as_int(item);
}

void ItemProperty::Deserialize(ruk::token_container& tokens)
{
    // The number is taken as it comes; IsValid is the later check for unknown kinds.
    tokens >> ruk::enum_as_int(item);
}

bool ItemProperty::IsValid() const
{
    return IsValidItemType(item);
}

TargetProperty::TargetProperty() = default;

void TargetProperty::Serialize(ruk::token_container& tokens) const
{
    for (const TileCoord& target : targets)
        tokens << target.x << target.y;
}

void TargetProperty::Deserialize(ruk::token_container& tokens)
{
    // Six tokens give three targets. New pairs join those already in the set, and a repeated pair
    // collapses into one.
    while (!tokens.empty())
    {
        TileCoord target;
        tokens >> target.x >> target.y;
        targets.insert(target);
    }
}

TextProperty::TextProperty() = default;

void TextProperty::Serialize(ruk::token_container& tokens) const
{
    std::string stored = text;
    std::replace(stored.begin(), stored.end(), LineBreak, StoredLineBreak);
    tokens << stored;
}

void TextProperty::Deserialize(ruk::token_container& tokens)
{
    std::string stored;
    tokens >> stored;
    std::replace(stored.begin(), stored.end(), StoredLineBreak, LineBreak);
    text = std::move(stored);
}

MultiProperty::MultiProperty(unsigned count) : parts(count)
{
}

void MultiProperty::Serialize(ruk::token_container& tokens) const
{
    // An empty part leaves no token behind, so reading needs the same parts filled in the same
    // order. A TargetProperty has to come last, because it drains the container.
    for (const ambrel::CopiedPtr<TileProperty>& part : parts)
        if (part)
            part->Serialize(tokens);
}

void MultiProperty::Deserialize(ruk::token_container& tokens)
{
    for (ambrel::CopiedPtr<TileProperty>& part : parts)
        if (part)
            part->Deserialize(tokens);
}
