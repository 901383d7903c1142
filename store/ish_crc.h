#pragma once
// The check sums of ISH text: the 16-bit line and file CRC and the whole-file CRC-32
// of multi-volume files.
#include <cstddef>
#include <cstdint>

namespace miruka {

// CRC16 with polynomial 0x1021, processed high bit first from 0xFFFF, no final XOR.
uint16_t IshCrc16(const uint8_t* data, size_t size, uint16_t start = 0xFFFF);
// What ISH stores after some bytes: the complement of their CRC16, high byte first.
uint16_t IshStoredCrc(const uint8_t* data, size_t size);
// The CRC16 register run over bytes followed by their stored CRC ends here.
constexpr uint16_t kIshCrcResidue = 0x1D0F;
// The zlib CRC-32 (reflected 0xEDB88320, start and final XOR 0xFFFFFFFF).
uint32_t IshCrc32(const uint8_t* data, size_t size);

}  // namespace miruka
