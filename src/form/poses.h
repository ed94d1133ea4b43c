// The character's four poses and setting one, which reads its picture anew every time.
#pragma once

namespace kl {

struct TForm1;

enum class Pose { StandingRight, StandingLeft, WalkingRight, WalkingLeft };

inline constexpr int kPoseCount = 4;
inline constexpr const char* kPoseFiles[kPoseCount] = {"postava1right.bmp", "postava1left.bmp",
                                                       "postava1right1pohyb.bmp", "postava1left1pohyb.bmp"};
inline constexpr int kPoseWidth = 42;
inline constexpr int kPoseHeight = 118;

inline const char* PoseFile(Pose p) { return kPoseFiles[static_cast<int>(p)]; }

void SetPose(TForm1& f, Pose p);

}  // namespace kl
