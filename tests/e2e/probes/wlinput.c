// The end-to-end suite's pointer and keyboard on a Wayland compositor without input devices: a
// virtual pointer (wlroots' protocol) and a virtual keyboard with the US keymap, both kept for
// the whole run (a device made for each command would come and go, and the game would see its
// seat lose the keyboard). Reads one command a line from standard input and answers "ok" once
// the compositor has taken it:
//   move X Y     the pointer to a point of the output, in its units (WIDTH x HEIGHT, given first)
//   click        the left button pressed and released
//   key CODE     a key by its evdev code (linux/input-event-codes.h), pressed and released
//   alt CODE     the same with the left Alt held
// Usage: wlinput WIDTH HEIGHT
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-client.h"
#include "virtual-pointer-client.h"

static struct zwlr_virtual_pointer_manager_v1* pointers;
static struct zwp_virtual_keyboard_manager_v1* keyboards;
static struct wl_seat* seat;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    keyboards = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
  else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// The US keymap as xkbcommon writes it, in a file the compositor can map; the Alt modifier's mask.
static int keymap_file(uint32_t* size, uint32_t* alt) {
  struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, 0) : NULL;
  if (!keymap) return -1;
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  *alt = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
  *size = (uint32_t)strlen(text) + 1;
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, *size) != (ssize_t)*size) return -1;
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return fd;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: wlinput WIDTH HEIGHT\n");
    return 2;
  }
  const uint32_t w = (uint32_t)atoi(argv[1]), h = (uint32_t)atoi(argv[2]);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "wlinput: no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, NULL);
  wl_display_roundtrip(display);
  if (!pointers || !keyboards || !seat) {
    fprintf(stderr, "wlinput: the compositor offers no virtual pointer or keyboard\n");
    return 1;
  }
  uint32_t size = 0, alt = 0;
  const int fd = keymap_file(&size, &alt);
  if (fd < 0) {
    fprintf(stderr, "wlinput: no keymap from xkbcommon\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
  struct zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
  wl_display_roundtrip(display);
  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    int x = 0, y = 0, code = 0;
    if (sscanf(line, "move %d %d", &x, &y) == 2) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, w, h);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strncmp(line, "click", 5) == 0) {
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      wl_display_roundtrip(display);
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (sscanf(line, "key %d", &code) == 1 || sscanf(line, "alt %d", &code) == 1) {
      const int with_alt = line[0] == 'a';
      if (with_alt) {
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_modifiers(keyboard, alt, 0, 0, 0);
      }
      zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_PRESSED);
      wl_display_roundtrip(display);
      zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_RELEASED);
      if (with_alt) {
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_RELEASED);
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
      }
    } else {
      fprintf(stderr, "wlinput: unknown command %s", line);
      return 2;
    }
    wl_display_roundtrip(display);
    printf("ok\n");
    fflush(stdout);
  }
  return 0;
}
