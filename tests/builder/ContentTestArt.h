#pragma once
// Fixture art for the content tests, written into a test's TemporaryFolder: small outline
// pictures whose closed areas are known.

namespace builder {

// Two squares of one colour side by side, a line around both and one between them, so that
// each square is closed on its own although one colour shape covers both.
inline constexpr const char* kTwoSquaresSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="52" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

// The middle line stops half a stroke short of the bottom: a gap narrower than the gap width,
// which a fill must not run through.
inline constexpr const char* kNarrowGapSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="50.5" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

// The middle line stops far short of the bottom: the two halves are one area.
inline constexpr const char* kOpenGapSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="40" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

// The two squares with a spot of another colour in the left one and no line around it, as a
// cow's spots and a cheek are drawn.
inline constexpr const char* kColourSpotSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color">
    <rect x="8" y="20" width="56" height="32" fill="#f4aa41"/>
    <circle cx="22" cy="36" r="8" fill="#3f3f3f"/>
  </g>
  <g id="line">
    <rect x="8" y="20" width="56" height="32" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="52" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

// The two squares drawn without their bottom line, as a dog's chin is drawn only in colour.
inline constexpr const char* kOpenChinSvg =
    R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="8" y="20" width="56" height="32" fill="#f4aa41"/></g>
  <g id="line">
    <polyline points="8,52 8,20 64,20 64,52" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="20" x2="36" y2="52" stroke="#000" stroke-width="2"/>
  </g>
</svg>)";

}  // namespace builder
