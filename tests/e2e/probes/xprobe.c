/* xprobe: reads what the X server shows, for the end-to-end suite.
     xprobe cursor                      name of the pointer's current cursor ("left_ptr", "hand2")
     xprobe grab X Y W H                the root window's pixels in that rectangle, raw RGB on stdout
     xprobe waitpix X Y RRGGBB TOL MS   waits until the pixel at (X, Y) is within TOL of the colour
                                        in every channel; exit 0 when it is, 1 after MS milliseconds
   Grabbing through Xlib takes a millisecond or two, so a poll can catch a 50-ms frame. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* dpy;

static long now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

static int cursor_name(void) {
  int event_base, error_base;
  if (!XFixesQueryExtension(dpy, &event_base, &error_base)) {
    fprintf(stderr, "xprobe: the X server has no XFixes\n");
    return 3;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  if (!image) return 4;
  /* The server's own arrow has no name. */
  printf("%s\n", image->name && image->name[0] ? image->name : "(unnamed)");
  XFree(image);
  return 0;
}

static void split(unsigned long p, const XImage* im, int rgb[3]) {
  rgb[0] = (int)((p & im->red_mask) >> 16);
  rgb[1] = (int)((p & im->green_mask) >> 8);
  rgb[2] = (int)(p & im->blue_mask);
}

static int grab(int x, int y, int w, int h) {
  XImage* im = XGetImage(dpy, DefaultRootWindow(dpy), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!im) return 5;
  unsigned char* out = malloc((size_t)w * h * 3);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int rgb[3];
      split(XGetPixel(im, i, j), im, rgb);
      unsigned char* o = out + ((size_t)j * w + i) * 3;
      o[0] = (unsigned char)rgb[0], o[1] = (unsigned char)rgb[1], o[2] = (unsigned char)rgb[2];
    }
  fwrite(out, 1, (size_t)w * h * 3, stdout);
  free(out);
  XDestroyImage(im);
  return 0;
}

static int waitpix(int x, int y, const char* hex, int tol, long timeout) {
  unsigned long want = strtoul(hex, NULL, 16);
  int w[3] = {(int)(want >> 16) & 255, (int)(want >> 8) & 255, (int)want & 255};
  long end = now_ms() + timeout;
  for (;;) {
    XImage* im = XGetImage(dpy, DefaultRootWindow(dpy), x, y, 1, 1, AllPlanes, ZPixmap);
    if (im) {
      int rgb[3];
      split(XGetPixel(im, 0, 0), im, rgb);
      XDestroyImage(im);
      if (abs(rgb[0] - w[0]) <= tol && abs(rgb[1] - w[1]) <= tol && abs(rgb[2] - w[2]) <= tol) return 0;
    }
    if (now_ms() >= end) return 1;
    struct timespec pause = {0, 2 * 1000000L};
    nanosleep(&pause, NULL);
  }
}

int main(int argc, char** argv) {
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    return 2;
  }
  int rc = 2;
  if (argc == 2 && strcmp(argv[1], "cursor") == 0)
    rc = cursor_name();
  else if (argc == 6 && strcmp(argv[1], "grab") == 0)
    rc = grab(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
  else if (argc == 7 && strcmp(argv[1], "waitpix") == 0)
    rc = waitpix(atoi(argv[2]), atoi(argv[3]), argv[4], atoi(argv[5]), atol(argv[6]));
  else
    fprintf(stderr, "usage: xprobe cursor | grab X Y W H | waitpix X Y RRGGBB TOL MS\n");
  XCloseDisplay(dpy);
  return rc;
}
