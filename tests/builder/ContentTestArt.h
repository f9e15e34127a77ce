#pragma once
// Fixture art for the content tests, written into a test's TemporaryFolder: small outline
// pictures whose closed areas are known.

// Two squares of one colour side by side, a line around both and one between them, so that
// each square is closed on its own.

namespace builder {

inline constexpr const char* kTwoSquaresSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="52" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

// The same with the middle line stopping short of the bottom: the two halves meet in the gap.
inline constexpr const char* kOpenGapSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="40" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

}  // namespace builder
