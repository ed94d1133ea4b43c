/* The floor of any software-drawn SDL2 game on this machine: fills a 1200 x 580 frame, uploads it
 * to a streaming texture and presents it, 60 times a second, and nothing else. bench/run.sh runs
 * it beside kladivo and prints the game's figures against it.
 * With --idle it shows one frame and then only waits for its events, waking every 10 ms as a
 * 10-ms timer makes a game wake: the least an idle SDL2 game with such a timer costs here. It
 * waits as kladivo does, in SDL_WaitEventTimeout, taking the events from SDL's queue.
 * Usage: floor SECONDS [--idle] (ends early on SIGTERM). Prints "floor-stats ..." lines on exit. */
#include <SDL.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 1200, kHeight = 580, kMaxFrames = 60 * 3600 };

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static long long UnixMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static int Less(const void* a, const void* b) {
  const float x = *(const float*)a, y = *(const float*)b;
  return (x > y) - (x < y);
}

static double Percentile(float* v, int n, double q) {
  if (n == 0) return 0;
  qsort(v, n, sizeof *v, Less);
  return v[(int)(q * (n - 1) + 0.5)];
}

/* Waits 10 ms at a time until the time is up or the window is closed; events are taken from
 * SDL's queue, SDL's marker of a poll's end left in it (so that each wait reads the display once). */
static void Idle(double start, double seconds) {
  int quit = 0;
  long long wakes = 0;
  while (!quit && NowMs() - start < seconds * 1000) {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) > 0)
      if (e.type == SDL_QUIT) quit = 1;
    SDL_WaitEventTimeout(NULL, 10);
    ++wakes;
  }
  fprintf(stderr, "floor-stats idle wakes %lld seconds %.3f\n", wakes, (NowMs() - start) / 1000);
}

/* Shows a frame that changes everywhere 60 times a second until the time is up or the window is
 * closed, and prints how many were shown, how many fell due while the last was on its way, and
 * what a present cost. */
static void Play(SDL_Renderer* renderer, SDL_Texture* texture, uint32_t* frame, float* present, double start,
                 double seconds, double period) {
  double due = start;
  long long firstShown = 0, shown = 0;
  double missed = 0;
  int quit = 0;
  while (!quit && NowMs() - start < seconds * 1000) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = 1;
    /* A frame that changes everywhere: a colour ramp that moves a little every frame. */
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = frame + (size_t)y * kWidth;
      const uint32_t g = (uint32_t)(y + shown) & 0xFF;
      for (int x = 0; x < kWidth; ++x) row[x] = 0xFF000000u | ((uint32_t)(x + shown) & 0xFF) << 16 | g << 8 | 0x40;
    }
    const double t = NowMs();
    SDL_UpdateTexture(texture, NULL, frame, kWidth * 4);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    if (shown < kMaxFrames) present[shown] = (float)(NowMs() - t);
    ++shown;
    if (!firstShown) firstShown = UnixMs();
    /* Absolute due times; a frame due while the last was still on its way is skipped, not made up. */
    due += period;
    const double now = NowMs();
    if (due <= now) {
      const double late = (now - due) / period;
      missed += (double)(long long)late + 1;
      due += ((long long)late + 1) * period;
    }
    SDL_Delay(0);
    const double wait = due - NowMs();
    if (wait > 0) {
      struct timespec ts = {(time_t)(wait / 1000), (long)((wait - (long long)(wait / 1000) * 1000) * 1e6)};
      nanosleep(&ts, NULL);
    }
  }
  const int n = shown < kMaxFrames ? (int)shown : kMaxFrames;
  fprintf(stderr, "floor-stats frames shown %lld missed %.1f seconds %.3f\n", shown, missed, (NowMs() - start) / 1000);
  fprintf(stderr, "floor-stats present-ms median %.3f p95 %.3f\n", Percentile(present, n, 0.5),
          Percentile(present, n, 0.95));
  fprintf(stderr, "floor-stats first-frame-unix-ms %lld\n", firstShown);
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 10;
  const int idle = argc > 2 && strcmp(argv[2], "--idle") == 0;
  /* The same drawing path a software-rendered SDL2 game takes here. */
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", 268, 128, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : NULL;
  uint32_t* frame = malloc(sizeof(uint32_t) * kWidth * kHeight);
  float* present = malloc(sizeof(float) * kMaxFrames);
  if (!texture || !frame || !present) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  const double period = 1000.0 / 60, start = NowMs();
  if (idle) {
    memset(frame, 0x40, sizeof(uint32_t) * kWidth * kHeight);
    SDL_UpdateTexture(texture, NULL, frame, kWidth * 4);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    fprintf(stderr, "floor-stats first-frame-unix-ms %lld\n", UnixMs());
    Idle(start, seconds);
  } else {
    Play(renderer, texture, frame, present, start, seconds, period);
  }
  free(present);
  free(frame);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
