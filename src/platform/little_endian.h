// Fixed-width integers in files, least significant byte first on any host.
#pragma once

#include <cstdint>

// Shifts pick bytes by value, so host byte order never matters; the 64-bit pair puts its low word
// first.
inline void PutLittle32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; i++) out[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline uint32_t GetLittle32(const unsigned char* in) {
  // The top byte is made unsigned first, as 0x80 or more would shift into int's sign bit.
  return in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
}
inline void PutLittle64(unsigned char* out, uint64_t value) {
  PutLittle32(out, static_cast<uint32_t>(value));
  PutLittle32(out + 4, static_cast<uint32_t>(value >> 32));
}
inline uint64_t GetLittle64(const unsigned char* in) {
  return GetLittle32(in) | (static_cast<uint64_t>(GetLittle32(in + 4)) << 32);
}
