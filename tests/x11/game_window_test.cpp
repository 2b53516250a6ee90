// The real program under Xvfb, driven by real input events and read back from the screen.
#include <gtest/gtest.h>

#include "tests/region_printer.h"

#include <X11/extensions/shape.h>
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/x11/x_session.h"
#include "controls/twips.h"
#include "window/outline.h"

namespace drel::xtest {
namespace {

using namespace std::chrono_literals;

constexpr unsigned long kRootColor = 0xFF00FF;  // magenta: never in the artwork

struct Rgb8 {
  int r, g, b;
};
Rgb8 Split(unsigned long p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

std::vector<Rgb8> DecodeJpeg(const char* path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data(std::istreambuf_iterator<char>(in), {});
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  // The toolkit's decoder may use other IDCT rounding; comparisons allow for it.
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  std::vector<Rgb8> pixels;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < width; ++x) {
      pixels.push_back({row[static_cast<std::size_t>(x) * 3], row[static_cast<std::size_t>(x) * 3 + 1],
                        row[static_cast<std::size_t>(x) * 3 + 2]});
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

bool Near(Rgb8 a, Rgb8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// One run of the game in its own X session.
class Game {
 public:
  explicit Game(int dpi = 96, bool windowManager = false, const std::string& digits = "") {
    if (dpi != 96) session_.SetXftDpi(dpi);
    session_.SetRootColor(kRootColor);
    if (windowManager) session_.StartWindowManager();
    tpp_ = 1440.0f / static_cast<float>(dpi);
    width_ = TwipsToPixelsOf(4095, tpp_);
    height_ = TwipsToPixelsOf(4080, tpp_);
    process_.emplace(std::vector<std::string>{DREL_SCRIPTED, digits}, session_.Environment());
    const auto found = session_.WaitForWindow([this](const XSession::TopLevel& t) {
      return t.title == "Drel" && t.width == width_ && t.height == height_;
    });
    if (!found) throw std::runtime_error("the game's window did not appear");
    window_ = *found;
    // Painted: the first reel's grey shows.
    session_.WaitUntil([this] {
      const Rgb8 reel = Split(ScreenAt(width_ * 4 / 10, TwipsToPixelsOf(1410, tpp_) + 3));
      return reel.r == reel.g && reel.g == reel.b && reel.r > 150;
    });
    std::this_thread::sleep_for(200ms);
  }

  static int TwipsToPixelsOf(int twips, float tpp) { return TwipsToPixels(static_cast<float>(twips), tpp); }

  XSession& session() { return session_; }
  Process& process() { return *process_; }
  Window window() const { return window_.window; }
  float tpp() const { return tpp_; }
  std::pair<int, int> Origin() { return session_.Position(window_.window); }
  unsigned long ScreenAt(int x, int y) {
    const auto [ox, oy] = session_.Position(window_.window);
    return session_.Pixel(ox + x, oy + y);
  }
  void ClickAt(int x, int y) {
    const auto [ox, oy] = Origin();
    session_.Click(ox + x, oy + y);
  }
  std::vector<unsigned long> Snapshot() {
    const auto [ox, oy] = Origin();
    return session_.Pixels(ox, oy, width_, height_);
  }
  // A message box, by its text's absence of a shape: any other mapped top-level window.
  std::optional<XSession::TopLevel> WaitForBox(std::chrono::milliseconds timeout = 5s) {
    return session_.WaitForWindow(
        [this](const XSession::TopLevel& t) { return t.window != window_.window; }, timeout);
  }
  bool WaitForNoBox() {
    return session_.WaitUntil([this] {
      for (const auto& t : session_.MappedTopLevels()) {
        if (t.window != window_.window) return false;
      }
      return true;
    });
  }
  void AnswerWithEnter() {
    ASSERT_TRUE(WaitForBox()) << "no message box opened";
    std::this_thread::sleep_for(300ms);
    session_.Key("Return");
    ASSERT_TRUE(WaitForNoBox()) << "the box did not close";
    std::this_thread::sleep_for(100ms);
  }

 private:
  XSession session_;
  std::optional<Process> process_;
  XSession::TopLevel window_{};
  float tpp_ = 15;
  int width_ = 0, height_ = 0;
};

class GameAtDensity : public ::testing::TestWithParam<int> {};

TEST_P(GameAtDensity, WindowShapeIsTheOutlinePixelForPixel) {
  Game game(GetParam());
  const float tpp = 1440.0f / static_cast<float>(GetParam());
  EXPECT_EQ(game.session().Shape(game.window()), MachineRegion(tpp, tpp));
}

TEST_P(GameAtDensity, OutsideTheOutlineTheScreenBehindShows) {
  Game game(GetParam());
  const float tpp = 1440.0f / static_cast<float>(GetParam());
  const Region outline = MachineRegion(tpp, tpp);
  const auto [ox, oy] = game.Origin();
  const auto size = outline.Bounds();
  const auto pixels = game.session().Pixels(ox, oy, size.right + 10, size.bottom + 10);
  const int w = size.right + 10;
  int wrong = 0;
  for (int y = 0; y < size.bottom + 10; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool behind = pixels[static_cast<std::size_t>(y * w + x)] == kRootColor;
      if (behind == outline.Contains(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels whose visibility disagrees with the outline";
}

INSTANTIATE_TEST_SUITE_P(Dpi, GameAtDensity, ::testing::Values(96, 120));

TEST(GameWindow, TheKnobBallAndTheRodFillTheirShapesAt96Dpi) {
  Game game;
  int kw = 0, kh = 0, rw = 0, rh = 0;
  const auto knob = DecodeJpeg(DREL_ASSETS_DIR "/knob.jpg", kw, kh);
  const auto rod = DecodeJpeg(DREL_ASSETS_DIR "/rod.jpg", rw, rh);
  const Region knobCircle = Region::Ellipse(237, 29, 265, 57);
  for (const auto& r : knobCircle.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const Rgb8 expected = knob[static_cast<std::size_t>((y - 28) * kw + (x - 236))];
        ASSERT_TRUE(Near(Split(game.ScreenAt(x, y)), expected, 6)) << "knob at " << x << "," << y;
      }
    }
  }
  for (int y = 57; y < 181; y += 7) {
    for (int x = 244; x < 253; ++x) {
      const Rgb8 expected = rod[static_cast<std::size_t>((y - 56) * rw + (x - 244))];
      ASSERT_TRUE(Near(Split(game.ScreenAt(x, y)), expected, 6)) << "rod at " << x << "," << y;
    }
  }
  const Rgb8 wood = Split(game.ScreenAt(70, 130));
  EXPECT_TRUE(wood.r > wood.g && wood.g >= wood.b && wood.r >= 60) << "wood on the cabinet";
}

TEST(GameWindow, HandCursorOverTheKnobArrowElsewhere) {
  Game game;
  const auto [ox, oy] = game.Origin();
  const auto cursorAt = [&](int x, int y) {
    game.session().MoveTo(ox + x, oy + y);
    std::this_thread::sleep_for(150ms);
    return game.session().CurrentCursor();
  };
  const auto hand = cursorAt(250, 42);
  EXPECT_EQ(hand.width, 32);
  EXPECT_EQ(hand.xhot, 16);
  EXPECT_EQ(hand.yhot, 14);
  for (auto [x, y] : {std::pair{70, 130}, std::pair{120, 210}, std::pair{150, 120}}) {
    const auto other = cursorAt(x, y);
    EXPECT_FALSE(other.xhot == 16 && other.yhot == 14 && other.width == 32) << x << "," << y;
  }
}

TEST(GameWindow, ThreeOfAKindOpensTheTopPrizeBoxAndAPairChangesTheReels) {
  Game game(96, false, "444");
  const auto before = game.Snapshot();
  game.ClickAt(250, 42);
  const auto box = game.WaitForBox();
  ASSERT_TRUE(box) << "DRELPOT! box";
  game.AnswerWithEnter();
  EXPECT_NE(game.Snapshot(), before) << "the reels and money changed";
}

TEST(GameWindow, APressOnTheTitleMovesNothing) {
  Game game;
  const auto start = game.Origin();
  game.session().Drag(start.first + 150, start.second + 50, start.first + 220, start.second + 110);
  EXPECT_EQ(game.Origin(), start);
  EXPECT_TRUE(game.process().Running());
}

class GameDrag : public ::testing::TestWithParam<bool> {};

TEST_P(GameDrag, DraggingTheWoodMovesTheWindowByThePointersMotion) {
  Game game(96, GetParam());
  const auto start = game.Origin();
  game.session().Drag(start.first + 70, start.second + 130, start.first + 70 + 43, start.second + 130 + 27);
  const bool moved = game.session().WaitUntil([&] {
    return game.Origin() == std::pair{start.first + 43, start.second + 27};
  });
  EXPECT_TRUE(moved) << "from " << start.first << "," << start.second << " to "
                     << game.Origin().first << "," << game.Origin().second;
}

INSTANTIATE_TEST_SUITE_P(WindowManager, GameDrag, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "WithManager" : "WithoutManager"; });

TEST(GameWindow, NewGameAnsweredYesShowsTheStartPictureAgain) {
  Game game(96, false, "123");
  const auto start = game.Snapshot();
  game.ClickAt(250, 42);
  ASSERT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() != start; })) << "no spin";
  game.ClickAt(120, 212);  // New Game's caption
  game.AnswerWithEnter();
  EXPECT_TRUE(game.session().WaitUntil([&] { return game.Snapshot() == start; }));
}

TEST(GameWindow, ExitAnsweredYesEndsTheProcess) {
  Game game;
  game.ClickAt(190, 214);  // Exit's caption
  game.AnswerWithEnter();
  EXPECT_EQ(game.process().WaitForExit(5s), 0);
}

TEST(GameWindow, ClosedByTheWindowManagerTheProgramEnds) {
  Game game(96, true);
  game.session().RequestClose(game.window());
  EXPECT_TRUE(game.process().WaitForExit(5s).has_value());
}

// The window is never seen as a rectangle: its shape is in place when it is first mapped and is
// not set again afterwards. Shape events are watched from the window's creation on.
TEST(GameWindowStartUp, ShapeIsInPlaceWhenTheWindowIsFirstMapped) {
  XSession session;
  Display* d = session.display();
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  int shapeEvent = 0, shapeError = 0;
  ASSERT_TRUE(XShapeQueryExtension(d, &shapeEvent, &shapeError));
  session.Sync();
  Process game({DREL_SCRIPTED, ""}, session.Environment());
  Window main = 0;
  Region shapeAtMap;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (main == 0 && std::chrono::steady_clock::now() < end) {
    if (XPending(d) == 0) {
      std::this_thread::sleep_for(2ms);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify) {
      XShapeSelectInput(d, e.xcreatewindow.window, ShapeNotifyMask);
    } else if (e.type == MapNotify) {
      XWindowAttributes a;
      XGetWindowAttributes(d, e.xmap.window, &a);
      if (a.width == 273 && a.height == 272) {
        main = e.xmap.window;
        shapeAtMap = session.Shape(main);
      }
    }
  }
  ASSERT_NE(main, 0u) << "the game's window was never mapped";
  EXPECT_EQ(shapeAtMap, MachineRegion(15, 15));
  std::this_thread::sleep_for(500ms);
  int reshaped = 0;
  while (XPending(d) != 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == shapeEvent + ShapeNotify && reinterpret_cast<XShapeEvent*>(&e)->window == main) ++reshaped;
  }
  EXPECT_EQ(reshaped, 0) << "the shape was set after the window was mapped";
}

TEST(GameWindow, ExitAnsweredNoKeepsPlaying) {
  Game game;
  game.ClickAt(190, 214);
  ASSERT_TRUE(game.WaitForBox());
  std::this_thread::sleep_for(300ms);
  game.session().Key("Tab");  // to No
  game.session().Key("space");
  ASSERT_TRUE(game.WaitForNoBox());
  EXPECT_TRUE(game.process().Running());
}

}  // namespace
}  // namespace drel::xtest
