// Any bytes as a PNG file: reading it gives nothing or a 32-bit bitmap of the size the file
// gives, at most 2^26 pixels. The checksum of every whole chunk is made right before the file
// is read, so that changed chunk data reaches the decoder instead of failing its check.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/system/fuzz/ScratchFolder.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::uint32_t crc32(std::uint8_t const* data, std::size_t size)
{
    static std::array<std::uint32_t, 256> const table = [] {
        std::array<std::uint32_t, 256> out {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t big_endian(std::uint8_t const* p) { return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]; }

// After the 8-byte signature: chunks of length, type, data and the CRC of type and data.
void fix_checksums(std::vector<std::uint8_t>& file)
{
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        std::size_t const length = big_endian(&file[at]);
        if (length > file.size() - at - 12)
            return;
        std::uint32_t const crc = crc32(&file[at + 4], length + 4);
        std::uint8_t* out = &file[at + 8 + length];
        out[0] = std::uint8_t(crc >> 24);
        out[1] = std::uint8_t(crc >> 16);
        out[2] = std::uint8_t(crc >> 8);
        out[3] = std::uint8_t(crc);
        at += length + 12;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static std::string const path = fuzzing::scratch_folder() + "/image.png";
    std::vector<std::uint8_t> file(data, data + size);
    fix_checksums(file);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<char const*>(file.data()), std::streamsize(file.size()));
    HBITMAP const bitmap = platform::gdi::read_png(path);
    if (!bitmap)
        return 0;
    BITMAP info {};
    if (GetObject(bitmap, sizeof info, &info) != int(sizeof info) || info.bmWidth <= 0 || info.bmHeight == 0 || info.bmBitsPixel != 32
        || static_cast<unsigned long long>(info.bmWidth) * static_cast<unsigned long long>(info.bmHeight < 0 ? -info.bmHeight : info.bmHeight) > (1ull << 26))
        __builtin_trap();
    if (!DeleteObject(bitmap))
        __builtin_trap();
    return 0;
}
