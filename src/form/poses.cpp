// Setting one of the character's poses.
#include "form/poses.h"

#include "form/form.h"

namespace kl {

void SetPose(TForm1& f, Pose p) { f.Postava.LoadPicture(f.files, PoseFile(p)); }

}  // namespace kl
