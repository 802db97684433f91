// Closes the region that lane_region_begin.h opened.

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#undef LANE_REGION_PRAGMA
#undef LANE_REGION_PRAGMA_TEXT
#undef LANE_TARGET
