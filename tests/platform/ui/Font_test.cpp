#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "platform/core/Application.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A text not on any object: layout needs only its fields.
std::unique_ptr<Text> label(const char* s, Text::Align align = Text::Align::Center, float size = 28.0f) {
  // The caller owns the text. In calls such as layout(*label(...)) the temporary lives to the end
  // of the full expression, so it outlasts the layout that reads it.
  auto t = std::make_unique<Text>();
  t->text = s;
  t->align = align;
  t->fontSize = size;
  return t;
}

// A quad's glyph in atlas pixels: the same glyph whatever the atlas has grown to.
glm::vec4 atlasBox(const TextLayout& l, std::size_t i) {
  const glm::vec2 size(l.atlas->width, l.atlas->height);
  const glm::vec4 uv = l.quads.at(i).uv;
  return glm::round(glm::vec4(uv.x * size.x, uv.y * size.y, uv.z * size.x, uv.w * size.y));
}

// Returns the box around the quads as x, y, width, height. The corners start far out on the wrong
// sides so that the first quad replaces both. With no quads the size comes out near -2e9, so call
// it on a layout that drew something.
glm::vec4 bounds(const TextLayout& l) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const GlyphQuad& q : l.quads) {
    low = glm::min(low, glm::vec2(q.rect.x, q.rect.y));
    high = glm::max(high, glm::vec2(q.rect.x + q.rect.z, q.rect.y + q.rect.w));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

TEST(Font, AlignsInsideTheRectAndCentresVertically) {
  // The box runs from 100 to 700 across and from 100 to 300 down, hence the left edge 100, the
  // right edge 700 and the centre (400, 200) expected below. The tolerances leave room for ink
  // that does not fill a glyph's advance or line.
  const glm::vec4 box(100, 100, 600, 200);
  const TextLayout left = Font::layout(*label("Hello", Text::Align::Left), box, 1.0f);
  const TextLayout centre = Font::layout(*label("Hello", Text::Align::Center), box, 1.0f);
  const TextLayout right = Font::layout(*label("Hello", Text::Align::Right), box, 1.0f);
  ASSERT_EQ(left.quads.size(), 5u);
  ASSERT_NE(left.atlas, nullptr);
  EXPECT_EQ(left.lines, 1);
  const glm::vec4 l = bounds(left), c = bounds(centre), r = bounds(right);
  EXPECT_NEAR(l.x, 100.0f, 4.0f);
  EXPECT_NEAR(r.x + r.z, 700.0f, 4.0f);
  EXPECT_NEAR(c.x + c.z * 0.5f, 400.0f, 3.0f);
  EXPECT_NEAR(c.y + c.w * 0.5f, 200.0f, 8.0f);
  // Compared exactly: the same string in the same box may move sideways with its alignment, but
  // not up or down.
  EXPECT_EQ(l.y, c.y);
  EXPECT_EQ(c.y, r.y);
}

TEST(Font, AMirroredTextSwapsLeftAndRight) {
  const glm::vec4 box(100, 100, 600, 200);
  auto left = label("Hello", Text::Align::Left);
  left->mirrored = true;
  auto centre = label("Hello", Text::Align::Center);
  centre->mirrored = true;
  const glm::vec4 l = bounds(Font::layout(*left, box, 1.0f));
  EXPECT_NEAR(l.x + l.z, 700.0f, 4.0f);
  EXPECT_EQ(bounds(Font::layout(*centre, box, 1.0f)), bounds(Font::layout(*label("Hello"), box, 1.0f)));
}

TEST(Font, WrapsWordsWiderThanTheRect) {
  const TextLayout one = Font::layout(*label("Drop the passengers at the bay"), {0, 0, 2000, 300}, 1.0f);
  const TextLayout wrapped = Font::layout(*label("Drop the passengers at the bay"), {0, 0, 200, 300}, 1.0f);
  EXPECT_EQ(one.lines, 1);
  EXPECT_GE(wrapped.lines, 3);
  EXPECT_EQ(wrapped.quads.size(), one.quads.size()) << "spaces at the breaks draw nothing anyway";
  EXPECT_LE(wrapped.extent.x, 200.0f);
  // The rectangle is 300 high, so the wrapped lines must be centred on 150 as one block, not by
  // their first line.
  EXPECT_NEAR(bounds(wrapped).y + bounds(wrapped).w * 0.5f, 150.0f, 10.0f);
  const TextLayout broken = Font::layout(*label("one\ntwo"), {0, 0, 2000, 300}, 1.0f);
  EXPECT_EQ(broken.lines, 2);
}

TEST(Font, BakesPerFaceAndWholePixelSize) {
  // Size 28 at scale 1 bakes at 28 pixels, and at scale 1.5 at 42. "A" and "B" must share one
  // atlas, since the face and pixel size pick it, not the text.
  const auto at28 = Font::layout(*label("A"), {0, 0, 100, 100}, 1.0f).atlas;
  const auto again = Font::layout(*label("B"), {0, 0, 100, 100}, 1.0f).atlas;
  const auto scaled = Font::layout(*label("A"), {0, 0, 100, 100}, 1.5f).atlas;
  auto bold = label("A");
  bold->bold = true;
  const auto heavy = Font::layout(*bold, {0, 0, 100, 100}, 1.0f).atlas;
  EXPECT_EQ(at28, again);
  EXPECT_EQ(at28->pixelSize, 28);
  EXPECT_EQ(scaled->pixelSize, 42);
  EXPECT_NE(heavy, at28);
  EXPECT_TRUE(heavy->bold);
  // A set drops duplicates, so three entries mean three different ids.
  std::set<std::uint64_t> ids{at28->id, scaled->id, heavy->id};
  EXPECT_EQ(ids.size(), 3u);
  const auto alpha = Font::pixels(*at28);
  EXPECT_EQ(alpha.size(), static_cast<std::size_t>(at28->width * at28->height));
  // Some pixel must be nearly opaque, which a blank or faint bake would fail.
  EXPECT_GT(*std::max_element(alpha.begin(), alpha.end()), 200);
}

// The bake hands its pixels over once and keeps none; asked again (another
// renderer, or a texture given back), it packs the same pixels anew.
TEST(Font, PixelsTakenAgainArePackedTheSame) {
  const auto atlas = Font::atlas(true, 37);
  const auto first = Font::pixels(*atlas);
  ASSERT_EQ(first.size(), static_cast<std::size_t>(atlas->width * atlas->height));
  EXPECT_EQ(Font::pixels(*atlas), first);
  // The atlas was obtained before the reset and must still be enough to pack from afterwards.
  Font::reset();
  EXPECT_EQ(Font::pixels(*atlas), first) << "an atlas outliving its bake still packs";
}

// Atlases are sized to their glyphs: ink covers an eighth of each or more (an
// atlas sized from the em box was up to four times too big, in memory twice:
// here and in the texture).
TEST(Font, AtlasesAreSizedToTheirGlyphs) {
  for (int size : {12, 28, 44, 80, 160}) {
    for (bool bold : {false, true}) {
      const auto atlas = Font::atlas(bold, size);
      ASSERT_NE(atlas, nullptr);
      const auto alpha = Font::pixels(*atlas);
      // Soft edge pixels count as ink too, since the test is for alpha above zero.
      const auto inked = std::count_if(alpha.begin(), alpha.end(), [](auto a) { return a > 0; });
      EXPECT_GT(static_cast<double>(inked) / static_cast<double>(alpha.size()), 0.12)
          << size << (bold ? " bold " : " ") << atlas->width << "x" << atlas->height;
    }
  }
}

TEST(Font, GlyphsSitOnWholePixelsAndInsideTheAtlas) {
  // The rectangle starts at a fraction of a pixel and 28 * 1.25 asks for 35 pixels, so whole
  // positions must come from rounding inside the layout.
  const TextLayout l = Font::layout(*label("Fuel 75%"), {10.3f, 20.7f, 300, 60}, 1.25f);
  ASSERT_FALSE(l.quads.empty());
  for (const GlyphQuad& q : l.quads) {
    EXPECT_EQ(q.rect.x, std::round(q.rect.x));
    EXPECT_EQ(q.rect.y, std::round(q.rect.y));
    EXPECT_EQ(q.rect.z, std::round(q.rect.z));
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(q.uv[i], 0.0f);
      EXPECT_LE(q.uv[i], 1.0f);
    }
    // Drawn one atlas pixel to one window pixel: crisp.
    EXPECT_NEAR(q.rect.z, (q.uv.z - q.uv.x) * l.atlas->width, 0.01f);
  }
}

TEST(Font, CharactersNoFaceHasShowAsQuestionMarks) {
  const glm::vec4 box(0, 0, 400, 100);
  const TextLayout accented = Font::layout(*label("\xC3\xA9t\xC3\xA9"), box, 1.0f);  // "été"
  EXPECT_EQ(accented.quads.size(), 3u);
  const TextLayout question = Font::layout(*label("?"), box, 1.0f);
  const TextLayout rupee = Font::layout(*label("\xE2\x82\xB9"), box, 1.0f);  // beyond Latin-1, in DejaVu
  ASSERT_EQ(rupee.quads.size(), 1u);
  EXPECT_NE(atlasBox(rupee, 0), atlasBox(question, 0));
  const TextLayout foreign = Font::layout(*label("\xEE\x80\x80"), box, 1.0f);  // private use: in no face
  ASSERT_EQ(foreign.quads.size(), 1u);
  EXPECT_EQ(atlasBox(foreign, 0), atlasBox(question, 0));
  const TextLayout broken = Font::layout(*label("a\xFF"
                                                "b"),
                                         box, 1.0f);
  EXPECT_EQ(broken.quads.size(), 3u);
}

// Arabic letters take the form their neighbours ask for: one beh alone, and
// two joined (an initial and a final form, neither the lone one).
TEST(Font, ArabicIsShapedAndRunsRightToLeft) {
  const glm::vec4 box(0, 0, 600, 100);
  const TextLayout lone = Font::layout(*label("\xD8\xA8"), box, 1.0f);
  const TextLayout joined = Font::layout(*label("\xD8\xA8\xD8\xA8"), box, 1.0f);
  ASSERT_EQ(lone.quads.size(), 1u);
  ASSERT_EQ(joined.quads.size(), 2u);
  EXPECT_NE(joined.quads[0].uv, lone.quads[0].uv);
  EXPECT_NE(joined.quads[1].uv, lone.quads[0].uv);
  EXPECT_NE(joined.quads[0].uv, joined.quads[1].uv);
  // Alef, dal, reh join nothing after them: the first one read is drawn rightmost.
  const TextLayout alef = Font::layout(*label("\xD8\xA7"), box, 1.0f);
  const TextLayout word = Font::layout(*label("\xD8\xA7\xD8\xAF\xD8\xB1"), box, 1.0f);
  ASSERT_EQ(word.quads.size(), 3u);
  EXPECT_EQ(word.quads[2].uv, alef.quads[0].uv);
  EXPECT_LT(word.quads[0].rect.x, word.quads[2].rect.x);
  // Latin keeps its own order; a paragraph of a right-to-left language starts at the right.
  const TextLayout a = Font::layout(*label("A"), box, 1.0f);
  const TextLayout b = Font::layout(*label("B"), box, 1.0f);
  const TextLayout leftToRight = Font::layout(*label("AB \xD8\xA7"), box, 1.0f);
  ASSERT_EQ(leftToRight.quads.size(), 3u);
  EXPECT_EQ(atlasBox(leftToRight, 0), atlasBox(a, 0));
  EXPECT_EQ(atlasBox(leftToRight, 1), atlasBox(b, 0));
  EXPECT_EQ(atlasBox(leftToRight, 2), atlasBox(alef, 0));
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  std::string error;
  ASSERT_TRUE(Catalogue::use("ar", error)) << error;
  const TextLayout rightToLeft = Font::layout(*label("AB \xD8\xA7"), box, 1.0f);
  ASSERT_TRUE(Catalogue::use("en", error));
  ASSERT_EQ(rightToLeft.quads.size(), 3u);
  EXPECT_EQ(atlasBox(rightToLeft, 0), atlasBox(alef, 0));
  EXPECT_EQ(atlasBox(rightToLeft, 1), atlasBox(a, 0));
  EXPECT_EQ(atlasBox(rightToLeft, 2), atlasBox(b, 0));
  // The clock keeps its order in a right-to-left language.
  ASSERT_TRUE(Catalogue::use("ar", error));
  const TextLayout clock = Font::layout(*label("02 : 35"), box, 1.0f);
  ASSERT_TRUE(Catalogue::use("en", error));
  const TextLayout english = Font::layout(*label("02 : 35"), box, 1.0f);
  ASSERT_EQ(clock.quads.size(), english.quads.size());
  for (std::size_t i = 0; i < clock.quads.size(); ++i) EXPECT_EQ(atlasBox(clock, i), atlasBox(english, i));
}

TEST(Font, ChineseFallsBackPerCharacterAndBreaksBetweenCharacters) {
  const std::string sentence = "\xE9\x80\x89\xE6\x8B\xA9\xE5\x85\xB3\xE5\x8D\xA1";  // 选择关卡
  const TextLayout one = Font::layout(*label(("A" + sentence).c_str()), {0, 0, 1000, 100}, 1.0f);
  EXPECT_EQ(one.quads.size(), 5u);
  EXPECT_EQ(one.lines, 1);
  std::string long_;
  for (int i = 0; i < 6; ++i) long_ += sentence;
  const TextLayout wrapped = Font::layout(*label(long_.c_str()), {0, 0, 200, 600}, 1.0f);
  EXPECT_EQ(wrapped.quads.size(), 24u);
  EXPECT_GE(wrapped.lines, 4);
  EXPECT_LE(wrapped.extent.x, 200.0f);
}

// A glyph first asked for grows the atlas under a new id; what was placed
// stays where it was.
TEST(Font, NewGlyphsGrowTheAtlasAndLeaveTheOldInPlace) {
  const auto before = Font::atlas(false, 23);
  const auto old = Font::pixels(*before);
  const TextLayout l = Font::layout(*label("\xE4\xBD\xA0\xE5\xA5\xBD", Text::Align::Center, 23.0f), {0, 0, 400, 100},
                                    1.0f);  // 你好
  ASSERT_EQ(l.quads.size(), 2u);
  ASSERT_NE(l.atlas, before);
  EXPECT_NE(l.atlas->id, before->id);
  EXPECT_EQ(l.atlas->width, before->width);
  EXPECT_GE(l.atlas->height, before->height);
  const auto now = Font::pixels(*l.atlas);
  ASSERT_EQ(now.size(), static_cast<std::size_t>(l.atlas->width * l.atlas->height));
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (old[i] != 0) {
      ASSERT_EQ(now[i], old[i]) << "a placed glyph moved or changed at texel " << i;
    }
  }
  EXPECT_EQ(Font::layout(*label("\xE4\xBD\xA0", Text::Align::Center, 23.0f), {0, 0, 400, 100}, 1.0f).atlas, l.atlas)
      << "a glyph placed once is not placed again";
  for (const GlyphQuad& q : l.quads) EXPECT_LE(q.uv.w, 1.0f);
}

// A word too wide for its box, or lines too many for its height, are drawn
// smaller rather than broken or cut; past 60% of the size it says so.
TEST(Font, TextTooLongForItsBoxIsDrawnSmaller) {
  const TextLayout roomy = Font::layout(*label("Einstellungen"), {0, 0, 600, 42}, 1.0f);
  const TextLayout tight = Font::layout(*label("Einstellungen"), {0, 0, 150, 42}, 1.0f);
  EXPECT_TRUE(roomy.fits);
  EXPECT_TRUE(tight.fits);
  EXPECT_EQ(tight.lines, 1) << "not broken inside the word";
  EXPECT_LE(tight.extent.x, 150.0f);
  EXPECT_LT(tight.atlas->pixelSize, roomy.atlas->pixelSize);
  EXPECT_GE(tight.atlas->pixelSize, 17);
  const TextLayout twoLines = Font::layout(*label("Bremsen und Lenken"), {0, 0, 150, 42}, 1.0f);
  EXPECT_TRUE(twoLines.fits);
  EXPECT_LE(twoLines.extent.y, 42.0f);
  const TextLayout hopeless = Font::layout(*label("Geschwindigkeitsbegrenzung"), {0, 0, 60, 42}, 1.0f);
  EXPECT_FALSE(hopeless.fits);
  EXPECT_EQ(hopeless.atlas->pixelSize, 17) << "no smaller than 60%";
  EXPECT_GT(Font::atlas(false, 26)->id, hopeless.atlas->id) << "a size only measured keeps no atlas";
}

TEST(Font, EmptyTextBakesNothing) {
  // Empty text gives a null atlas, so look for quads before using it.
  const TextLayout l = Font::layout(*label(""), {0, 0, 100, 100}, 1.0f);
  EXPECT_TRUE(l.quads.empty());
  EXPECT_EQ(l.atlas, nullptr);
  EXPECT_EQ(l.lines, 0);
}

TEST(Font, HugeTextIsDrawnFromTheLargestBake) {
  // Size 300 at scale 2 asks for 600 pixels, but the bake stays at 200 or below. The quad is
  // stretched to make up for it, so the one-to-one pixel rule does not hold here.
  const TextLayout big = Font::layout(*label("W", Text::Align::Center, 300.0f), {0, 0, 2000, 1000}, 2.0f);
  ASSERT_EQ(big.quads.size(), 1u);
  EXPECT_LE(big.atlas->pixelSize, 200);
  EXPECT_GT(big.quads[0].rect.w, 300.0f);
}

}  // namespace
