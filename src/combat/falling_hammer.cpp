// The hammer that keeps falling from the top of the window, a step a tick, and lands on the ground strip.
#include "combat/falling_hammer.h"

#include "form/form.h"
#include "form/layout.h"
#include "form/sound_table.h"
#include "toolkit/checked.h"

namespace kl {

void KladivoTimerTimer(TForm1& f) {
  // The first tick of the run comes after a second (the design interval); from then on they come faster.
  f.KladivoTimer.SetInterval(kHammerFallTickMs);

  Sprite& hammer = f.Kladivo;
  hammer.Top = Add(hammer.Top, kHammerFallStep);
  if (Add(hammer.Top, hammer.Height) <= f.Platforma.Top) return;

  // Overlapping the wall by even one column lands silently (the wall swallows the hammer);
  // edges that only touch still sound.
  const bool overWall = Add(f.murik.Left, f.murik.Width) > hammer.Left && Add(hammer.Left, hammer.Width) > f.murik.Left;
  // Back to the top before the sound opens: a landing sound that cannot be opened is then
  // reported once for this landing, and the next tick starts a new fall instead of landing
  // again from below the ground.
  hammer.Top = 0;
  if (!overWall) PlayEventSound(f, SoundEvent::HammerLanding);
}

}  // namespace kl
