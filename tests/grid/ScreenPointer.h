#pragma once
// A pointer that acts at a screen point, as a user's mouse does. On an X
// server its moves, buttons and wheel go through the server's test
// extension, so the server itself picks the window under the pointer: a
// window lying over another (a tip, say) receives what it would receive
// from a real mouse. Elsewhere each event goes to the widget a window system
// without input shapes would pick: the topmost shown window under the point,
// tips and popups first.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <cstdint>
#include <cstdlib>

#ifdef VELMAR_XTEST
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstring>
#endif

class ScreenPointer {
 public:
  ScreenPointer() {
#ifdef VELMAR_XTEST
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    m_conn = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* ext =
        xcb_connection_has_error(m_conn) ? nullptr : xcb_get_extension_data(m_conn, Extension());
    if (ext && ext->present) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    else Disconnect();
#endif
  }
  ~ScreenPointer() {
#ifdef VELMAR_XTEST
    Disconnect();
#endif
  }
  ScreenPointer(const ScreenPointer&) = delete;
  ScreenPointer& operator=(const ScreenPointer&) = delete;

  // The events go through the X server.
  bool Real() const {
#ifdef VELMAR_XTEST
    return m_conn != nullptr;
#else
    return false;
#endif
  }
  // The program runs on an X server but cannot drive its pointer.
  static bool XServerWithoutTestExtension() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    ScreenPointer probe;
    return !probe.Real();
  }

  void MoveTo(const QPoint& global) {
    m_pos = global;
#ifdef VELMAR_XTEST
    if (Real()) return Fake(XCB_MOTION_NOTIFY, 0);
#endif
    QCursor::setPos(global);
    Deliver(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  }
  void Click(Qt::MouseButton button) {
    Press(button);
    Release(button);
  }
  void DoubleClick() {
#ifdef VELMAR_XTEST
    if (Real()) {
      Click(Qt::LeftButton);
      return Click(Qt::LeftButton);
    }
#endif
    // Qt gives widgets the second press of a double click only as the
    // double click.
    Click(Qt::LeftButton);
    Deliver(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    Deliver(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  }
  // Notches of the wheel; positive turns it away from the user (up).
  void Wheel(int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
#ifdef VELMAR_XTEST
      if (Real()) {
        const std::uint8_t button = notches > 0 ? 4 : 5;
        Fake(XCB_BUTTON_PRESS, button);
        Fake(XCB_BUTTON_RELEASE, button);
        continue;
      }
#endif
      QWidget* target = WidgetAt(m_pos);
      if (!target) continue;
      const QPointF local = target->mapFromGlobal(QPointF(m_pos));
      QWheelEvent wheel(local, QPointF(m_pos), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    }
  }
  void Press(Qt::MouseButton button) {
#ifdef VELMAR_XTEST
    if (Real()) return Fake(XCB_BUTTON_PRESS, XButton(button));
#endif
    Deliver(QEvent::MouseButtonPress, button, button);
  }
  void Release(Qt::MouseButton button) {
#ifdef VELMAR_XTEST
    if (Real()) return Fake(XCB_BUTTON_RELEASE, XButton(button));
#endif
    Deliver(QEvent::MouseButtonRelease, button, Qt::NoButton);
  }

 private:
  // The topmost shown window under the point, and its child there.
  static QWidget* WidgetAt(const QPoint& global) {
    QWidget* top = nullptr;
    int topRank = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !w->geometry().contains(global)) continue;
      const bool above = w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup;
      const int rank = above ? 2 : (w == QApplication::activeWindow() ? 1 : 0);
      if (rank > topRank) {
        top = w;
        topRank = rank;
      }
    }
    if (!top) return nullptr;
    QWidget* child = top->childAt(top->mapFromGlobal(global));
    return child ? child : top;
  }
  void Deliver(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* target = WidgetAt(m_pos);
    if (!target) return;
    const QPointF local = target->mapFromGlobal(QPointF(m_pos));
    QMouseEvent e(type, local, local, QPointF(m_pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }

#ifdef VELMAR_XTEST
  static xcb_extension_t* Extension() {
    static xcb_extension_t xtest = {"XTEST", 0};
    return &xtest;
  }
  static std::uint8_t XButton(Qt::MouseButton b) {
    switch (b) {
      case Qt::RightButton: return 3;
      case Qt::MiddleButton: return 2;
      default: return 1;
    }
  }
  // The extension's FakeInput request: the server acts as if the device had
  // done it.
  void Fake(std::uint8_t type, std::uint8_t detail) {
    struct FakeInput {
      std::uint8_t major, minor;
      std::uint16_t length;
      std::uint8_t type, detail, pad0[2];
      std::uint32_t time, root;
      std::uint8_t pad1[8];
      std::int16_t rootX, rootY;
      std::uint8_t pad2[7];
      std::uint8_t deviceId;
    } request;
    static_assert(sizeof(FakeInput) == 36, "FakeInput is 36 bytes on the wire");
    std::memset(&request, 0, sizeof request);
    request.type = type;
    request.detail = detail;
    request.root = m_root;
    request.rootX = static_cast<std::int16_t>(m_pos.x());
    request.rootY = static_cast<std::int16_t>(m_pos.y());
    struct iovec parts[4];  // libxcb uses the two before the request
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t kind = {2, Extension(), 2, 1};  // FakeInput, no reply
    xcb_send_request(m_conn, 0, parts + 2, &kind);
    // A round trip: the server has acted before the test looks.
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
  }
  void Disconnect() {
    if (m_conn) xcb_disconnect(m_conn);
    m_conn = nullptr;
  }
  xcb_connection_t* m_conn = nullptr;
  xcb_window_t m_root = 0;
#endif
  QPoint m_pos;
};
