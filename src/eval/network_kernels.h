// The network's arithmetic on one view's row of kHidden values, in three forms
// that give the same integers: plain C++, AVX2 and AVX-512 (BW). Each form is a
// struct of static functions; the build chooses the one the engine uses
// (Active) by what the building machine runs, as it chooses the slider path.
// The vector forms carry their instruction set as a function attribute, so
// that one program holds all three (the tests and the benchmark compare them)
// and runs a vector form only where the processor has it.
//
// The first layer adds in 16 bits and wraps as the vector instructions do; the
// trainer keeps the weights small enough that no sum wraps.
#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
// GCC 12 takes the deliberately undefined vectors inside some AVX-512
// intrinsics for uninitialised variables once they are inlined (under the
// sanitizers' optimisation levels).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#include "eval/network.h"

namespace nnue::kernels {

struct Scalar {
  static constexpr const char* kName = "scalar";
  static bool Runs() { return true; }
  static void Add(int16_t* acc, const int16_t* add) {
    for (int i = 0; i < kHidden; i++) acc[i] = static_cast<int16_t>(acc[i] + add[i]);
  }
  static void Sub(int16_t* acc, const int16_t* sub) {
    for (int i = 0; i < kHidden; i++) acc[i] = static_cast<int16_t>(acc[i] - sub[i]);
  }
  static void AddSub(int16_t* acc, const int16_t* add, const int16_t* sub) {
    for (int i = 0; i < kHidden; i++) acc[i] = static_cast<int16_t>(acc[i] + add[i] - sub[i]);
  }
  static void AddSubSub(int16_t* acc, const int16_t* add, const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i++) acc[i] = static_cast<int16_t>(acc[i] + add[i] - sub1[i] - sub2[i]);
  }
  // The same into dst from src, which stays as it was: the accumulator of a child
  // made from its parent's in one pass.
  static void AddSubFrom(int16_t* dst, const int16_t* src, const int16_t* add, const int16_t* sub) {
    for (int i = 0; i < kHidden; i++) dst[i] = static_cast<int16_t>(src[i] + add[i] - sub[i]);
  }
  static void AddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add, const int16_t* sub1,
                            const int16_t* sub2) {
    for (int i = 0; i < kHidden; i++) dst[i] = static_cast<int16_t>(src[i] + add[i] - sub1[i] - sub2[i]);
  }
  static void AddAddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add1, const int16_t* add2,
                               const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i++)
      dst[i] = static_cast<int16_t>(src[i] + add1[i] + add2[i] - sub1[i] - sub2[i]);
  }
  // The side to move's clipped values times the first half of the weights, plus
  // the other side's times the second half.
  static int32_t Output(const int16_t* us, const int16_t* them, const int16_t* weights) {
    // Two plain loops, which the compiler turns into vector code of its own.
    int32_t sum = 0;
    for (int i = 0; i < kHidden; i++)
      sum += std::min<int32_t>(std::max<int32_t>(us[i], 0), kActivationLimit) * weights[i];
    for (int i = 0; i < kHidden; i++)
      sum += std::min<int32_t>(std::max<int32_t>(them[i], 0), kActivationLimit) * weights[kHidden + i];
    return sum;
  }
};

#if defined(__x86_64__)

#define MARLIX_AVX2 __attribute__((target("avx2")))
struct Avx2 {
  static constexpr const char* kName = "avx2";
  static constexpr int kStep = 16;
  static bool Runs() { return __builtin_cpu_supports("avx2"); }
  MARLIX_AVX2 static __m256i Load(const int16_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
  }
  MARLIX_AVX2 static void Store(int16_t* p, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
  MARLIX_AVX2 static void Add(int16_t* acc, const int16_t* add) {
    for (int i = 0; i < kHidden; i += kStep) Store(acc + i, _mm256_add_epi16(Load(acc + i), Load(add + i)));
  }
  MARLIX_AVX2 static void Sub(int16_t* acc, const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep) Store(acc + i, _mm256_sub_epi16(Load(acc + i), Load(sub + i)));
  }
  MARLIX_AVX2 static void AddSub(int16_t* acc, const int16_t* add, const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep)
      Store(acc + i, _mm256_sub_epi16(_mm256_add_epi16(Load(acc + i), Load(add + i)), Load(sub + i)));
  }
  MARLIX_AVX2 static void AddSubSub(int16_t* acc, const int16_t* add, const int16_t* sub1,
                                    const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m256i v = _mm256_sub_epi16(_mm256_add_epi16(Load(acc + i), Load(add + i)), Load(sub1 + i));
      Store(acc + i, _mm256_sub_epi16(v, Load(sub2 + i)));
    }
  }
  MARLIX_AVX2 static void AddSubFrom(int16_t* dst, const int16_t* src, const int16_t* add, const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep)
      Store(dst + i, _mm256_sub_epi16(_mm256_add_epi16(Load(src + i), Load(add + i)), Load(sub + i)));
  }
  MARLIX_AVX2 static void AddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add,
                                        const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m256i v = _mm256_sub_epi16(_mm256_add_epi16(Load(src + i), Load(add + i)), Load(sub1 + i));
      Store(dst + i, _mm256_sub_epi16(v, Load(sub2 + i)));
    }
  }
  MARLIX_AVX2 static void AddAddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add1,
                                           const int16_t* add2, const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m256i v = _mm256_add_epi16(_mm256_add_epi16(Load(src + i), Load(add1 + i)), Load(add2 + i));
      Store(dst + i, _mm256_sub_epi16(_mm256_sub_epi16(v, Load(sub1 + i)), Load(sub2 + i)));
    }
  }
  MARLIX_AVX2 static int32_t Output(const int16_t* us, const int16_t* them, const int16_t* weights) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i limit = _mm256_set1_epi16(kActivationLimit);
    __m256i sum = zero;
    for (int i = 0; i < kHidden; i += kStep) {
      const __m256i u = _mm256_min_epi16(_mm256_max_epi16(Load(us + i), zero), limit);
      const __m256i t = _mm256_min_epi16(_mm256_max_epi16(Load(them + i), zero), limit);
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(u, Load(weights + i)));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(t, Load(weights + kHidden + i)));
    }
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4e));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xb1));
    return _mm_cvtsi128_si32(s);
  }
};
#undef MARLIX_AVX2

#define MARLIX_AVX512 __attribute__((target("avx512f,avx512bw")))
struct Avx512 {
  static constexpr const char* kName = "avx512";
  static constexpr int kStep = 32;
  static bool Runs() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }
  MARLIX_AVX512 static __m512i Load(const int16_t* p) { return _mm512_load_si512(p); }
  MARLIX_AVX512 static void Store(int16_t* p, __m512i v) { _mm512_store_si512(p, v); }
  MARLIX_AVX512 static void Add(int16_t* acc, const int16_t* add) {
    for (int i = 0; i < kHidden; i += kStep) Store(acc + i, _mm512_add_epi16(Load(acc + i), Load(add + i)));
  }
  MARLIX_AVX512 static void Sub(int16_t* acc, const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep) Store(acc + i, _mm512_sub_epi16(Load(acc + i), Load(sub + i)));
  }
  MARLIX_AVX512 static void AddSub(int16_t* acc, const int16_t* add, const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep)
      Store(acc + i, _mm512_sub_epi16(_mm512_add_epi16(Load(acc + i), Load(add + i)), Load(sub + i)));
  }
  MARLIX_AVX512 static void AddSubSub(int16_t* acc, const int16_t* add, const int16_t* sub1,
                                      const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m512i v = _mm512_sub_epi16(_mm512_add_epi16(Load(acc + i), Load(add + i)), Load(sub1 + i));
      Store(acc + i, _mm512_sub_epi16(v, Load(sub2 + i)));
    }
  }
  MARLIX_AVX512 static void AddSubFrom(int16_t* dst, const int16_t* src, const int16_t* add,
                                       const int16_t* sub) {
    for (int i = 0; i < kHidden; i += kStep)
      Store(dst + i, _mm512_sub_epi16(_mm512_add_epi16(Load(src + i), Load(add + i)), Load(sub + i)));
  }
  MARLIX_AVX512 static void AddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add,
                                          const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m512i v = _mm512_sub_epi16(_mm512_add_epi16(Load(src + i), Load(add + i)), Load(sub1 + i));
      Store(dst + i, _mm512_sub_epi16(v, Load(sub2 + i)));
    }
  }
  MARLIX_AVX512 static void AddAddSubSubFrom(int16_t* dst, const int16_t* src, const int16_t* add1,
                                             const int16_t* add2, const int16_t* sub1, const int16_t* sub2) {
    for (int i = 0; i < kHidden; i += kStep) {
      const __m512i v = _mm512_add_epi16(_mm512_add_epi16(Load(src + i), Load(add1 + i)), Load(add2 + i));
      Store(dst + i, _mm512_sub_epi16(_mm512_sub_epi16(v, Load(sub1 + i)), Load(sub2 + i)));
    }
  }
  MARLIX_AVX512 static int32_t Output(const int16_t* us, const int16_t* them, const int16_t* weights) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i limit = _mm512_set1_epi16(kActivationLimit);
    __m512i sum = zero;
    for (int i = 0; i < kHidden; i += kStep) {
      const __m512i u = _mm512_min_epi16(_mm512_max_epi16(Load(us + i), zero), limit);
      const __m512i t = _mm512_min_epi16(_mm512_max_epi16(Load(them + i), zero), limit);
      sum = _mm512_add_epi32(sum, _mm512_madd_epi16(u, Load(weights + i)));
      sum = _mm512_add_epi32(sum, _mm512_madd_epi16(t, Load(weights + kHidden + i)));
    }
    return _mm512_reduce_add_epi32(sum);
  }
};
#undef MARLIX_AVX512

#endif  // __x86_64__

#if defined(MARLIX_NNUE_AVX512)
using Active = Avx512;
#elif defined(MARLIX_NNUE_AVX2)
using Active = Avx2;
#else
using Active = Scalar;
#endif

static_assert(kHidden % 32 == 0, "the vector forms step over the hidden layer 32 values at a time");

// The network's operations over any form: the public functions of network.h
// are these over Active; the tests and the benchmark call the others.
inline const int16_t* Row(const Network& net, Side view, int code, int square) {
  return net.feature_weights + FeatureIndex(view, code, square) * kHidden;
}

template <typename Form>
void Refresh(const Network& net, const BoardStateRecord& position, Accumulator* acc) {
  for (Side view : {BLACK, WHITE}) {
    int16_t* values = acc->values[view];
    std::copy(net.feature_biases, net.feature_biases + kHidden, values);
    for (int square = 0; square < 64; square++) {
      const int code = position.board[square];
      if (code) Form::Add(values, Row(net, view, code, square));
    }
  }
}

template <typename Form>
void AddMan(const Network& net, Accumulator* acc, int code, int square) {
  for (Side view : {BLACK, WHITE}) Form::Add(acc->values[view], Row(net, view, code, square));
}

template <typename Form>
void RemoveMan(const Network& net, Accumulator* acc, int code, int square) {
  for (Side view : {BLACK, WHITE}) Form::Sub(acc->values[view], Row(net, view, code, square));
}

template <typename Form>
void MoveMan(const Network& net, Accumulator* acc, int code, int from, int to) {
  for (Side view : {BLACK, WHITE})
    Form::AddSub(acc->values[view], Row(net, view, code, to), Row(net, view, code, from));
}

template <typename Form>
void MoveCapturing(const Network& net, Accumulator* acc, int code, int from, int to, int victim,
                   int victim_square) {
  for (Side view : {BLACK, WHITE})
    Form::AddSubSub(acc->values[view], Row(net, view, code, to), Row(net, view, code, from),
                    Row(net, view, victim, victim_square));
}

// A child's accumulator from its parent's: one man moved to a square (a move or
// a promotion's new piece) and up to one more man taken off; castling moves two.
struct ManChange {
  int code, square;
};
template <typename Form>
void ChildOf(const Network& net, const Accumulator& parent, Accumulator* child, ManChange added,
             ManChange removed, ManChange also_removed) {
  for (Side view : {BLACK, WHITE}) {
    const int16_t* add = Row(net, view, added.code, added.square);
    const int16_t* sub = Row(net, view, removed.code, removed.square);
    if (also_removed.code)
      Form::AddSubSubFrom(child->values[view], parent.values[view], add, sub,
                          Row(net, view, also_removed.code, also_removed.square));
    else Form::AddSubFrom(child->values[view], parent.values[view], add, sub);
  }
}
template <typename Form>
void CastlingChildOf(const Network& net, const Accumulator& parent, Accumulator* child, ManChange king_to,
                     ManChange rook_to, ManChange king_from, ManChange rook_from) {
  for (Side view : {BLACK, WHITE})
    Form::AddAddSubSubFrom(
        child->values[view], parent.values[view], Row(net, view, king_to.code, king_to.square),
        Row(net, view, rook_to.code, rook_to.square), Row(net, view, king_from.code, king_from.square),
        Row(net, view, rook_from.code, rook_from.square));
}

template <typename Form>
int Evaluate(const Network& net, const Accumulator& acc, Side side) {
  const int64_t sum =
      Form::Output(acc.values[side], acc.values[!side], net.output_weights) + int64_t{net.output_bias};
  return static_cast<int>(sum * net.value_scale / (kActivationLimit * kOutputWeightScale));
}

}  // namespace nnue::kernels
