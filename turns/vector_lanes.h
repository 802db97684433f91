// The lane type of the paths with vector lanes, written once over the
// width of their vectors with GCC's and Clang's vector extensions. No
// include guard: each path includes it once (lanes_of_instructions.h), in
// its own namespace and in the region built for its processor, after its
// PathInstructions: the lane vector, what a call pays for, and what stays
// apart between the widths, each an instruction or two of the path's own
// that no operator says:
//   and_not(a, b) — ~a & b, for masks from comparisons, whose negation GCC
//     turns into the opposite comparison, which x86 spells as two: each
//     width takes the form that runs fewer instructions on it
//   shift_up_by(a, bits) — each lane by its own count, 64 or more giving 0:
//     `<<` by a vector leaves such counts undefined, and SSE4.2 has no
//     shift by a count for each lane
//   lane_bits(a), byte_bits(a) — the top bit of each lane, of each byte
//   byte_sums(a) — the sum of each lane's bytes
//   pair_sums_of_bytes(a, b), pair_sums_of_halves(a, b) — the products of
//     unsigned by signed bytes, of 16-bit halves, added in pairs
//   multiply_low(a, b) — the products of each lane's low 32 bits: GCC's `*`
//     of 64-bit lanes spells out all of them
//   shuffle_sixteens(a, places) — each sixteen bytes picked from those
//     sixteen by `places`, a place with its top bit set giving zero: GCC's
//     shuffles of the vector extensions take only constant places
//   write_eight_places(out, places, offsets) — eight places of bytes,
//     widened to 32 bits, `offsets` added, stored at `out`: GCC spells the
//     extensions' widening byte by byte

template <typename PathInstructions>
struct VectorLanes : PathInstructions {
  using Lane = typename PathInstructions::Lane;
  // A constant expression, which clang-tidy 14 takes for a dynamic
  // initialisation in a class template.
  // NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
  static constexpr std::size_t width = sizeof(Lane) / sizeof(std::int64_t);

  // The same bits as bytes, as unsigned words and as 32-bit halves.
  typedef unsigned char Bytes __attribute__((vector_size(sizeof(Lane))));
  typedef signed char SignedBytes __attribute__((vector_size(sizeof(Lane))));
  typedef std::uint64_t Words __attribute__((vector_size(sizeof(Lane))));
  typedef std::uint32_t Halves __attribute__((vector_size(sizeof(Lane))));
  typedef std::int32_t SignedHalves __attribute__((vector_size(sizeof(Lane))));

  static Lane splat(std::uint64_t word) { return Lane{} + static_cast<std::int64_t>(word); }
  // The smaller of two words below 2^32, by their low halves.
  static Lane smaller(Lane a, Lane b) {
    const Halves low_a = (Halves)a;
    const Halves low_b = (Halves)b;
    return (Lane)(low_a < low_b ? low_a : low_b);
  }

  // ---- the classes of bytes, all ones in the bytes of the class ------------

  // By signed_range_test, which compares bytes in fewer steps than an
  // unsigned test.
  static Bytes in_range(Bytes bytes, items::byte_masks::ByteRange range) {
    const items::byte_masks::SignedRangeTest test = items::byte_masks::signed_range_test(range);
    return (Bytes)((SignedBytes)(bytes + test.add) > test.above);
  }
  static Lane digit_bytes(Lane a) {
    return (Lane)in_range((Bytes)a, items::byte_masks::digit_range);
  }
  static Bytes white_space(Bytes bytes) {
    static_assert(items::byte_masks::white_space_ranges.size() == 2);
    return in_range(bytes, items::byte_masks::white_space_ranges[0]) |
           in_range(bytes, items::byte_masks::white_space_ranges[1]);
  }
  static Lane bytes_equal(Lane a, char c) {
    return (Lane)((Bytes)a == static_cast<unsigned char>(c));
  }
  // Summed by adding up ones.
  static Lane marked_bytes(Lane marks) {
    return PathInstructions::byte_sums(marks & static_cast<std::int64_t>(items::byte_masks::ones));
  }

  // The number that digit values at the top of each lane spell behind
  // zeros, added up pairwise: two digits to 16 bits, then four to each
  // 32-bit half, then the halves.
  static Lane top_digits_value(Lane top) {
    const Lane pairs = PathInstructions::pair_sums_of_bytes(top, splat(0x010A'010A'010A'010A));
    const Lane fours = PathInstructions::pair_sums_of_halves(pairs, splat(0x0001'0064'0001'0064));
    return PathInstructions::multiply_low(fours, splat(10000)) + (Lane)((Words)fours >> 32);
  }

  // ---- loads and stores ------------------------------------------------------

  static void store(std::int64_t* column, Lane a) { std::memcpy(column, &a, sizeof a); }
  static Lane load(const std::int64_t* column) {
    Lane a;
    std::memcpy(&a, column, sizeof a);
    return a;
  }

  // The words at the starts of `width` items, each fourth of `starts`: the
  // first change of each turn.
  template <std::size_t... lane>
  static Lane heads(const char* bytes, const std::uint32_t* starts,
                    std::index_sequence<lane...> /*lanes*/) {
    return Lane{static_cast<std::int64_t>(
        items::byte_masks::little_endian_word(bytes + starts[4 * lane]))...};
  }
  static Lane heads(const char* bytes, const std::uint32_t* starts) {
    return heads(bytes, starts, std::make_index_sequence<width>());
  }
  // The starts and ends of `width` items, in the changes of as many turns:
  // each a pair of 32-bit places, the first of each other 64-bit word of
  // two vectors.
  template <std::size_t... lane>
  static Words bounds(const std::uint32_t* starts, std::index_sequence<lane...> /*lanes*/) {
    Words first;
    Words second;
    std::memcpy(&first, starts, sizeof first);
    std::memcpy(&second, starts + sizeof first / sizeof *starts, sizeof second);
    return __builtin_shufflevector(first, second, 2 * lane...);
  }
  static Lane lengths(const std::uint32_t* starts) {
    const Words both = bounds(starts, std::make_index_sequence<width>());
    return (Lane)((both >> 32) - (both & 0xFFFF'FFFF));
  }

  // ---- the places of the items ---------------------------------------------

  static std::uint64_t white_space_mask(const char* block) {
    static_assert(block_bytes % sizeof(Bytes) == 0, "a block is whole vectors");
    std::uint64_t mask = 0;
    for (std::size_t at = 0; at < block_bytes; at += sizeof(Bytes)) {
      Bytes bytes;
      std::memcpy(&bytes, block + at, sizeof bytes);
      mask |= std::uint64_t{PathInstructions::byte_bits((Lane)white_space(bytes))} << at;
    }
    return mask;
  }

  // A byte of bits at a time, its places looked up rather than found one
  // after another, and written eight at a time.
  static std::size_t write_places(std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
    std::uint32_t* const first = out;
    // The byte's place in every 32-bit half, moved on a byte at a time.
    // Spread as signed halves, which GCC leaves to grow in a vector by the
    // eights it holds in registers, where the same spread as unsigned ones
    // is folded into each byte's own, spread anew from a general register.
    Lane offsets = (Lane)(SignedHalves{} + static_cast<std::int32_t>(offset));
    for (std::uint32_t byte = 0; byte < 8; ++byte) {
      const auto bits_of_byte = static_cast<std::uint8_t>(bits >> (8 * byte));
      PathInstructions::write_eight_places(out, set_bit_places::in_byte[bits_of_byte].data(),
                                           offsets);
      out += set_bit_places::counts[bits_of_byte];
      offsets = (Lane)((Halves)offsets + 8);
    }
    return static_cast<std::size_t>(out - first);
  }
};
