/*
 * Gives the record files a common formatter, chained checksum and level name.
 */
#include "world/RecordConventions.h"

#include "pakt/ChecksumHasher.h"

ruk::formatter CreateFormatter()
{
    ruk::formatter format;
    format.set_property(ruk::format_properties::separator, "; ");
    return format;
}

void Hash(unsigned long& running, const ruk::token_container& tokens)
{
    pakt::ChecksumHasher hasher;
    // Seeding with the previous value chains the records, so swapping two different records
    // generally changes the final sum.
    hasher.Combine(static_cast<unsigned>(running & 0xFFFFFFFFul));
    for (const std::string& token : tokens)
        hasher.Combine(token);
    running = hasher.GetChecksum();
}

std::string GetLevelName(short area, short level)
{
    return std::to_string(area) + "-" + std::to_string(level);
}
