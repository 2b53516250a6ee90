// The whole output as KWin composes it, through its ScreenShot2 interface on the session bus,
// written to a PNG file: kwin_screenshot FILE. KWin answers only a program that a desktop file
// names as allowed to ask (X-KDE-DBUS-Restricted-Interfaces).
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <cstdio>

namespace {

// What KWin writes into the pipe: the image's bytes, until it closes its end.
QByteArray ReadAll(int fd) {
  QByteArray bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwin_screenshot FILE.png\n");
    return 2;
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 1;
  QDBusMessage reply;
  {
    // The message holds a copy of the pipe's writing end: it goes before the pipe is read.
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                       "org.kde.KWin.ScreenShot2", "CaptureActiveScreen");
    call << QVariantMap{{"native-resolution", true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]));
    close(pipeEnds[1]);
    reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
  }
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(reply.errorMessage()));
    return 1;
  }
  const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().at(0));
  const QByteArray bytes = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  const int width = results.value("width").toInt(), height = results.value("height").toInt();
  const int stride = results.value("stride").toInt();
  const auto format = static_cast<QImage::Format>(results.value("format").toInt());
  if (results.value("type").toString() != "raw" || bytes.size() < qsizetype{stride} * height) {
    std::fprintf(stderr, "kwin_screenshot: an answer unlike an image\n");
    return 1;
  }
  const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), width, height, stride,
                     format);
  return image.convertToFormat(QImage::Format_RGB888).save(argv[1], "PNG") ? 0 : 1;
}
