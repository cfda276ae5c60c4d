/*
 * Hands extraction back to the archive that produced the listing, after making sure there is one
 * to ask.
 */
#include "pakt/Element.h"

#include "pakt/FileStream.h"

#include <stdexcept>

namespace pakt
{
Element::Element(detail::FileStream* owner, std::string query) : owner(owner), query(std::move(query)) {}

void Element::Extract(const std::string& whereTo) const
{
    if (!owner)
        throw std::runtime_error("[PAKT] Extract: Element is invalid");
    owner->Extract(*this, whereTo);
}
}
