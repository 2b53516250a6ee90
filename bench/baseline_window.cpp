// The floor Drel's start-up and memory are measured against: the smallest frameless Qt 6 window
// of the same size, painted one colour, with the same high-DPI settings. Built a second time
// with DREL_FLOOR_WITH_TEXT, it also draws a line in each of the three faces Drel uses, so the
// toolkit's own cost of a first text can be told apart from Drel's.
#include <QApplication>
#include <QPainter>
#include <QWidget>

class Baseline : public QWidget {
 public:
  Baseline() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle("Drel");
    setFixedSize(273, 272);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 64, 0));
#ifdef DREL_FLOOR_WITH_TEXT
    for (const char* face : {"Liberation Sans", "DejaVu Sans", "Lato"}) {
      QFont font(face);
      font.setBold(true);
      painter.setFont(font);
      painter.drawText(10, 20 + 20 * static_cast<int>(face[0] % 3), "DREL 0 100");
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
