#pragma once

#include "pakt/Element.h"
#include "pakt/File.h"

#include <memory>
#include <string>

namespace pakt
{
namespace detail
{
class FileStream;
}

// A handle on one password-protected archive file of up to 64 named elements.
// Archives are opened for reading and writing, also when only read. Failures
// are exceptions: std::runtime_error (format and usage errors begin with
// "[PAKT] "), std::ios_base::failure from the file streams, and the errors of
// Boost.Filesystem for folders. Nothing is locked: callers serialise all work
// on one archive, including the reads of its elements.
class Archive
{
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Both leave the handle as it was when they fail.
    void Create(const std::string& path, const std::string& password, bool overwrite);
    void Open(const std::string& path, const std::string& password);
    void Close();
    void Swap(Archive& other);
    bool IsOpen() const { return open; }

    // Adds the file, or every file of the folder tree, at path.
    void Add(const std::string& path);
    // Adds one file under the given element name.
    void AddFile(const std::string& path, const std::string& name);

    // Every element whose name begins with query; "" lists all.
    Element GetElement(const std::string& query);
    // The one element called name; invalid when there is none or several.
    File GetFile(const std::string& name);
    // Writes every element as a plain file under the folder whereTo.
    void Extract(const std::string& whereTo);

private:
    void RequireOpen() const;

    std::unique_ptr<detail::FileStream> stream;
    bool open = false;
};
}
