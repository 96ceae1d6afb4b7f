// click_to_pixels: how long a user waits from a mouse click to the pixels it
// changes, measured from outside the program on a real X server.
//
// It clicks through the X server's test extension (XTest), as a mouse does,
// and watches the program's window with the damage extension (XDamage): the
// server reports every rectangle drawn into the window when it draws it, so
// the tool sees the last pixel land without polling the server for images
// (which would slow the program it measures). Each click is checked to have
// changed the watched region (one image before, one after, outside the
// timing); a click that changed nothing counts as a failure.
//
//   click_to_pixels --pid PID --points X,Y[;X,Y...] [--clicks N]
//                   [--watch X,Y,W,H] [--settle MS] [--ready-title TEXT]
//                   [--verbose]
//
// The window is the top-level window of process PID (its _NET_WM_PID),
// waited for until its title holds TEXT (the program may be reading a file);
// points and the watched region are in its coordinates. The points are
// clicked in turn, so neighbours must select different things (two classes
// in the tree, say). Before each click the pointer rests on the point and
// the window stays undrawn for --settle ms (default 200); the button goes
// down at time 0 and up once the window has been quiet for --settle ms
// again, as a user's click lasts longer than the work it starts. For every
// click it prints, with --verbose, when the first and the last rectangle
// were drawn anywhere in the window and the last one in the watched region
// (default: the whole window), and how many separate bursts of drawing
// there were (a gap of 2 ms or more parts them: a second repaint shows as a
// second burst). At the end: median, mean and worst of N clicks (default
// 50) of each.
//
// scripts/click-to-pixels.sh runs it on Velmar and the largest grade file
// on a private Xvfb with openbox. Built only when the X11 test and damage
// libraries' headers are there (Debian: libxtst-dev libxdamage-dev).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Intersects(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Point {
  int x = 0, y = 0;
};

struct Options {
  long pid = 0;
  std::vector<Point> points;
  int clicks = 50;
  Rect watch;
  bool watchSet = false;
  int settleMs = 200;
  std::string readyTitle;
  bool verbose = false;
};

struct Drawn {
  double ms;  // since the button went down
  Rect rect;
};

struct Sample {
  double first = -1, last = -1, lastWatched = -1;
  int bursts = 0;
  bool changed = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: click_to_pixels --pid PID --points X,Y[;X,Y...] [--clicks N] [--watch X,Y,W,H] "
               "[--settle MS] [--ready-title TEXT] [--verbose]\n");
  return 2;
}

// Whole numbers separated by `sep`; false when anything else is there.
bool ReadInts(const char* text, char sep, std::vector<int>& out) {
  out.clear();
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    out.push_back(static_cast<int>(v));
    p = end;
    if (*p == sep) ++p;
    else if (*p) return false;
  }
  return !out.empty();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    std::vector<int> v;
    if (arg == "--ready-title") o.readyTitle = value;
    else if (arg == "--pid" && ReadInts(value, ',', v) && v.size() == 1) o.pid = v[0];
    else if (arg == "--clicks" && ReadInts(value, ',', v) && v.size() == 1) o.clicks = v[0];
    else if (arg == "--settle" && ReadInts(value, ',', v) && v.size() == 1) o.settleMs = v[0];
    else if (arg == "--watch" && ReadInts(value, ',', v) && v.size() == 4) {
      o.watch = Rect{v[0], v[1], v[2], v[3]};
      o.watchSet = true;
    } else if (arg == "--points") {
      std::string all = value;
      std::size_t start = 0;
      while (start <= all.size()) {
        const std::size_t end = std::min(all.find(';', start), all.size());
        if (!ReadInts(all.substr(start, end - start).c_str(), ',', v) || v.size() != 2) return false;
        o.points.push_back(Point{v[0], v[1]});
        start = end + 1;
      }
    } else return false;
  }
  return o.pid > 0 && !o.points.empty() && o.clicks > 0 && o.settleMs > 0;
}

// The window's title (_NET_WM_NAME, UTF-8).
std::string WindowTitle(Display* dpy, Window win) {
  const Atom name = XInternAtom(dpy, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(dpy, win, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return title;
}

// The biggest viewable top-level window the window manager lists for `pid`.
Window FindWindow(Display* dpy, long pid) {
  const Atom clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", True);
  const Atom wmPid = XInternAtom(dpy, "_NET_WM_PID", True);
  if (clientList == None || wmPid == None) return None;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return None;
  const auto* windows = reinterpret_cast<const Window*>(data);
  Window best = None;
  long bestArea = 0;
  for (unsigned long i = 0; i < count; ++i) {
    unsigned char* p = nullptr;
    unsigned long n, rest;
    if (XGetWindowProperty(dpy, windows[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &rest, &p) !=
            Success ||
        !p)
      continue;
    const long owner = n == 1 ? static_cast<long>(*reinterpret_cast<const unsigned long*>(p)) : 0;
    XFree(p);
    XWindowAttributes a;
    if (owner != pid || !XGetWindowAttributes(dpy, windows[i], &a) || a.map_state != IsViewable) continue;
    if (static_cast<long>(a.width) * a.height > bestArea) {
      bestArea = static_cast<long>(a.width) * a.height;
      best = windows[i];
    }
  }
  XFree(data);
  return best;
}

class Watcher {
 public:
  Watcher(Display* dpy, Window win, int damageEvent) : m_dpy(dpy), m_win(win), m_damageEvent(damageEvent) {
    m_damage = XDamageCreate(dpy, win, XDamageReportRawRectangles);
    XSync(dpy, False);
  }
  ~Watcher() { XDamageDestroy(m_dpy, m_damage); }

  // Collects what is drawn until nothing has been for `quietMs` (at most
  // `limitMs` in all). Times are since `origin`.
  std::vector<Drawn> Collect(Clock::time_point origin, int quietMs, int limitMs) {
    std::vector<Drawn> drawn;
    const auto start = Clock::now();
    auto lastSeen = start;
    for (;;) {
      while (XPending(m_dpy) > 0) {
        XEvent e;
        XNextEvent(m_dpy, &e);
        if (e.type != m_damageEvent) continue;
        const auto* d = reinterpret_cast<const XDamageNotifyEvent*>(&e);
        lastSeen = Clock::now();
        drawn.push_back(Drawn{std::chrono::duration<double, std::milli>(lastSeen - origin).count(),
                              Rect{d->area.x, d->area.y, d->area.width, d->area.height}});
      }
      const auto now = Clock::now();
      const double sinceLast = std::chrono::duration<double, std::milli>(now - lastSeen).count();
      const double sinceStart = std::chrono::duration<double, std::milli>(now - start).count();
      if (sinceLast >= quietMs || sinceStart >= limitMs) return drawn;
      pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
      ::poll(&fd, 1, std::max(1, quietMs - static_cast<int>(sinceLast)));
    }
  }

  std::vector<unsigned char> Image(const Rect& r) {
    std::vector<unsigned char> bytes;
    XImage* image =
        XGetImage(m_dpy, m_win, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!image) return bytes;
    bytes.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
  }

 private:
  Display* m_dpy;
  Window m_win;
  int m_damageEvent;
  Damage m_damage = 0;
};

// The part of `r` (window coordinates) that lies on the screen: the server
// gives images of that part only.
Rect OnScreen(Display* dpy, Window win, Rect r) {
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
  const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  const int left = std::max(r.x, -rx), top = std::max(r.y, -ry);
  const int right = std::min(r.x + r.w, sw - rx), bottom = std::min(r.y + r.h, sh - ry);
  return Rect{left, top, right - left, bottom - top};
}

Sample Measure(const std::vector<Drawn>& drawn, const Rect& watch) {
  Sample s;
  double previous = -1;
  for (const Drawn& d : drawn) {
    if (s.first < 0) s.first = d.ms;
    s.last = d.ms;
    if (d.rect.Intersects(watch)) s.lastWatched = d.ms;
    if (previous < 0 || d.ms - previous >= 2.0) ++s.bursts;
    previous = d.ms;
  }
  return s;
}

void Summarise(const char* name, std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) {
    std::printf("%-28s no samples\n", name);
    return;
  }
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("%-28s median %6.1f ms  mean %6.1f ms  worst %6.1f ms  (n=%zu)\n", name, v[v.size() / 2],
              sum / static_cast<double>(v.size()), v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return Usage();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "click_to_pixels: no X display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "click_to_pixels: the X server has no test extension\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "click_to_pixels: the X server has no damage extension\n");
    return 1;
  }
  // The program may still be starting or reading its file.
  Window win = None;
  for (int tries = 0; tries < 1200; ++tries) {
    win = FindWindow(dpy, o.pid);
    if (win != None && WindowTitle(dpy, win).find(o.readyTitle) != std::string::npos) break;
    win = None;
    ::poll(nullptr, 0, 100);
  }
  if (win == None) {
    std::fprintf(stderr, "click_to_pixels: no window of process %ld\n", o.pid);
    return 1;
  }
  XWindowAttributes attrs;
  XGetWindowAttributes(dpy, win, &attrs);
  if (!o.watchSet) o.watch = Rect{0, 0, attrs.width, attrs.height};
  o.watch = OnScreen(dpy, win, o.watch);
  if (o.watch.w <= 0 || o.watch.h <= 0) {
    std::fprintf(stderr, "click_to_pixels: the watched region is not on the screen\n");
    return 1;
  }
  auto watcher = std::make_unique<Watcher>(dpy, win, damageEvent + XDamageNotify);
  std::vector<double> first, last, lastWatched;
  int unchanged = 0, secondBursts = 0;
  for (int i = 0; i < o.clicks; ++i) {
    const Point p = o.points[static_cast<std::size_t>(i) % o.points.size()];
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), p.x, p.y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XSync(dpy, False);
    watcher->Collect(Clock::now(), o.settleMs, 5000);  // hover effects and timers die down
    const std::vector<unsigned char> before = watcher->Image(o.watch);
    const auto down = Clock::now();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    const std::vector<Drawn> drawn = watcher->Collect(down, o.settleMs, 5000);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    watcher->Collect(Clock::now(), o.settleMs, 5000);
    Sample s = Measure(drawn, o.watch);
    s.changed = watcher->Image(o.watch) != before;
    if (!s.changed) ++unchanged;
    if (s.bursts > 1) ++secondBursts;
    first.push_back(s.first);
    last.push_back(s.last);
    lastWatched.push_back(s.changed ? s.lastWatched : -1);
    if (o.verbose) {
      // The moment of the press on the steady clock lets the program's own
      // trace be laid beside it.
      std::printf(
          "click %2d at (%d,%d), down at %.3f ms: first %6.1f  last %6.1f  watched %6.1f ms, %d burst(s), %zu "
          "rects%s\n",
          i + 1, p.x, p.y, std::chrono::duration<double, std::milli>(down.time_since_epoch()).count(), s.first, s.last,
          s.lastWatched, s.bursts, drawn.size(), s.changed ? "" : ", watched region UNCHANGED");
      if (o.verbose && i == 0)
        for (const Drawn& d : drawn)
          std::printf("    %7.2f ms  %4d,%4d %4dx%-4d\n", d.ms, d.rect.x, d.rect.y, d.rect.w, d.rect.h);
    }
  }
  std::printf("window %dx%d, watched %d,%d %dx%d, %d clicks\n", attrs.width, attrs.height, o.watch.x, o.watch.y,
              o.watch.w, o.watch.h, o.clicks);
  Summarise("first pixels drawn", first);
  Summarise("last pixels in watched area", lastWatched);
  Summarise("last pixels anywhere", last);
  std::printf("clicks drawn in more than one burst: %d; clicks that left the watched area unchanged: %d\n",
              secondBursts, unchanged);
  watcher.reset();
  XCloseDisplay(dpy);
  return unchanged == 0 ? 0 : 1;
}
