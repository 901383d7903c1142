/*
 * Both sums are computed bit by bit without tables; the CRC-16 shifts left, the CRC-32 right.
 */
#include "store/ish_crc.h"

namespace miruka {

// Passing one call's result as `crc` continues the sum over further bytes; a size of 0 returns it
// unchanged.
uint16_t IshCrc16(const uint8_t* data, size_t size, uint16_t crc)
{
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint16_t IshStoredCrc(const uint8_t* data, size_t size) { return static_cast<uint16_t>(~IshCrc16(data, size)); }

uint32_t IshCrc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace miruka
