#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pakt
{
namespace detail
{
class FileStream;
}

// The listing that an archive lookup returns: the names, data offsets and
// sizes of the matching elements, in index order. It refers to its archive
// through a plain pointer and must not outlive the archive handle, nor be
// used after that handle was closed or given another file.
class Element
{
public:
    // An invalid element: no owner, nothing listed.
    Element() = default;
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;
    virtual ~Element() = default;

    bool Exists() const { return owner != nullptr; }
    // Writes the listed elements as plain files under the folder whereTo.
    void Extract(const std::string& whereTo) const;

    const std::string& GetQuery() const { return query; }
    const std::vector<std::string>& GetNames() const { return names; }
    const std::vector<std::int64_t>& GetOffsets() const { return offsets; }
    const std::vector<std::int64_t>& GetSizes() const { return sizes; }

protected:
    friend class detail::FileStream;

    Element(detail::FileStream* owner, std::string query);

    detail::FileStream* owner = nullptr;
    std::string query;
    std::vector<std::string> names;
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> sizes;
};
}
