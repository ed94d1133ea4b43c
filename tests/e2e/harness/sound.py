"""What the game wrote through SDL's disk audio driver: raw signed 16-bit stereo at 44100 Hz,
written in real time, so that a position in the file is a moment of the run."""
import array
import os

RATE = 44100
FRAME_BYTES = 4
# SDL_mixer starts a sound at the beginning of one of its 1024-frame buffers.
BUFFER_FRAMES = 1024


def frames_written(path):
    try:
        return os.path.getsize(path) // FRAME_BYTES
    except OSError:
        return 0


def read(path, first_frame=0, frames=None):
    """Samples (interleaved left, right) from `first_frame` on."""
    with open(path, "rb") as f:
        f.seek(first_frame * FRAME_BYTES)
        data = f.read(-1 if frames is None else frames * FRAME_BYTES)
    data = data[: len(data) // FRAME_BYTES * FRAME_BYTES]
    a = array.array("h")
    a.frombytes(data)
    return a


def first_sound(samples, threshold=0):
    """The frame index of the first sample louder than `threshold`, or None."""
    for i, v in enumerate(samples):
        if abs(v) > threshold:
            return i // 2
    return None


def loud_blocks(samples, block_frames=441, threshold=300):
    """How many blocks of 10 ms have an RMS above the threshold."""
    n, count = block_frames * 2, 0
    for i in range(0, len(samples) - n + 1, n):
        seg = samples[i:i + n]
        if sum(v * v for v in seg) / n > threshold * threshold:
            count += 1
    return count


def energy(samples):
    return sum(v * v for v in samples)


def find_added(mix, reference, search_from, search_to, length_frames=16384):
    """Looks for the reference sound added into `mix` (both sample arrays, frame 0 of `mix`
    being `mix_start`): at each buffer start between the two frames, subtracts the reference
    and measures how much of the mix's energy that removes. The mixer adds a sound sample by
    sample, so where it really started the removed energy equals the reference's own.
    Returns (frame, share of the reference's energy explained) for the best start."""
    n = min(length_frames, len(reference) // 2) * 2
    ref = reference[:n]
    ref_e = energy(ref)
    best = (None, -1.0)
    start = (search_from + BUFFER_FRAMES - 1) // BUFFER_FRAMES * BUFFER_FRAMES
    for frame in range(max(0, start), search_to, BUFFER_FRAMES):
        seg = mix[frame * 2: frame * 2 + n]
        if len(seg) < n:
            break
        removed = energy(seg) - sum((s - r) * (s - r) for s, r in zip(seg, ref))
        share = removed / ref_e if ref_e else 0.0
        if share > best[1]:
            best = (frame, share)
    return best
