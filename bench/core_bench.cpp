// The core's own work: the outline at 96 and 144 dpi, and one spin through the window model.
#include <benchmark/benchmark.h>

#include "game/rules.h"
#include "tests/layout_points.h"
#include "window/form.h"
#include "window/outline.h"

namespace {

void Outline(benchmark::State& state) {
  // An inch is 1440 twips, so the argument 96 gives 15 twips a pixel and 144 gives 10.
  const float tpp = 1440.0f / static_cast<float>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(drel::MachineRegion(tpp, tpp));
}
BENCHMARK(Outline)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

// A platform that does nothing, so only the core's work is timed.
class QuietPlatform : public drel::FormPlatform {
 public:
  drel::TwipsPerPixel ScreenTwipsPerPixel() const override { return {15, 15}; }
  void SetWindowRegion(const drel::MachineOutline&) override {}
  drel::PixelRect ScreenRect() const override { return {0, 0, 1024, 768}; }
  void PlaceWindow(const drel::PixelRect&) override {}
  void ShowWindow() override {}
  void RepaintNow() override {}
  void TextChanged(drel::Display, std::string_view) override {}
  void FocusMoved() override {}
  void AnnounceResult(std::string_view) override {}
  drel::KeyConvention Keys() const override { return drel::KeyConvention::Linux; }
  void StartSystemMove() override {}
  void SetCursor(drel::Cursor) override {}
  // Answers at once, so a box raised during a spin cannot stall the timed loop.
  int MessageBox(std::string_view, int, std::string_view) override { return 1; }
  void EndProgram() override {}
};

void SpinThroughTheForm(benchmark::State& state) {
  QuietPlatform platform;
  int draw = 0;
  // The draws cycle through nine values, from 0.01 for the first to about 0.899 for the ninth, so
  // they stay inside 0 to 1. The added 0.01 keeps each one clear of an exact ninth, where float
  // rounding could tip it either way.
  drel::ShapedForm form(platform,
                        [&draw] { return static_cast<float>(draw++ % 9) / 9.0f + 0.01f; });
  form.Start();
  const drel::MousePoint knob = drel::testing::CentreOf(drel::ControlNumber("lblArm"));
  // One form serves every iteration, so its state carries over from spin to spin and start-up
  // stays outside the timing.
  for (auto _ : state) {
    form.MouseDown(drel::MouseButton::Left, 0, knob);
    form.MouseUp(drel::MouseButton::Left, 0, knob);
  }
  // Reading the text after the loop keeps the form's final state in use.
  benchmark::DoNotOptimize(form.Text(drel::Display::lblMoney));
}
BENCHMARK(SpinThroughTheForm)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
