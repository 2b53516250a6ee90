// The floor Drel's start-up and memory are measured against: the smallest frameless Qt 6 window
// of the same size, painted one colour, with the same high-DPI settings. Built a second time
// with DREL_FLOOR_WITH_TEXT, it also draws Drel's texts in Drel's faces and sizes, so the
// toolkit's own cost of a first text can be told apart from Drel's.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "bench/floor_scene.h"

class Baseline : public QWidget {
 public:
  Baseline() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle("Drel");
    setFixedSize(drel::bench::kWindowWidth, drel::bench::kWindowHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 64, 0));
#ifdef DREL_FLOOR_WITH_TEXT
    for (const auto& text : drel::bench::kFloorTexts) {
      QFont font(text.family);
      font.setPointSizeF(text.points);
      font.setWeight(static_cast<QFont::Weight>(text.weight));
      painter.setFont(font);
      painter.drawText(text.x, text.baseline, text.text);
    }
#endif
  }
};

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  Baseline window;
  window.show();
  return QApplication::exec();
}
