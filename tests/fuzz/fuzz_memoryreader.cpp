// Feeds arbitrary text to the memory reader, as a damaged or hostile level
// would reach it, and walks every section and line the way the loaders do.
// Any outcome but a clean read or an io_exception is a fault.
#include "ruk/enum_ref.h"
#include "ruk/memoryreader.h"
#include "ruk/tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

enum Kind : int
{
    KindA,
    KindB
};

ruk::formatter MakeFormat(bool gameMarkers)
{
    ruk::formatter format;
    if (gameMarkers)
        format.set_property(ruk::format_properties::separator, "; ");
    return format;
}

// Reads a token as each type the loaders use; parse errors are expected.
void ReadTyped(ruk::token_container& tokens)
{
    while (!tokens.empty())
    {
        try
        {
            switch (tokens.size() % 5)
            {
            case 0: { int v; tokens >> v; break; }
            case 1: { float v; tokens >> v; break; }
            case 2: { bool v; tokens >> v; break; }
            case 3: { Kind v; tokens >> ruk::enum_as_int(v); break; }
            default: { unsigned long v; tokens >> v; break; }
            }
        }
        catch (const ruk::io_exception&)
        {
            std::string text;
            tokens >> text;
        }
    }
}

void ReadAll(ruk::memoryreader& reader, const char* data, std::size_t size)
{
    try
    {
        reader.open(data, size);
        (void)reader.get_title();
        ruk::token_container tokens;
        while (!reader.eof())
        {
            (void)reader.get_subtitle();
            while (reader.readline(tokens))
                ReadTyped(tokens);
        }
    }
    catch (const ruk::io_exception&)
    {
    }
}

// Splitting a line and joining its tokens again must give the line back.
void CheckTokenizerRoundTrip(const std::string& line, const std::string& separator)
{
    try
    {
        const ruk::tokenizer cut(line, separator, "{", "}");
        if (cut.to_string(separator, "{", "}") != line)
            std::abort();
    }
    catch (const ruk::io_exception&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the markers and whether the text arrives in two parts.
    const std::uint8_t mode = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    ruk::memoryreader reader(MakeFormat(mode & 1));
    if (mode & 2)
    {
        const std::size_t first = length / 2;
        ReadAll(reader, text, first);
        if (mode & 4)
            reader.ignore_rest();
        reader.close();
        ReadAll(reader, text + first, length - first);
    }
    else
        ReadAll(reader, text, length);

    CheckTokenizerRoundTrip(std::string(text, length), (mode & 1) ? "; " : ", ");
    return 0;
}
