// TAlsaTestConfig: a private ALSA configuration for tests that run the real ALSA code path
// without any sound device.
//
// It writes a configuration into a temporary folder, points ALSA_CONFIG_PATH at it and makes
// ALSA read it again. It defines "null", "default" (a file PCM over null), the hinted file PCMs
// "zanout" (playback into out.raw) and "zanin" (capture from in.raw), the hinted file PCMs
// "zanfull" (playback into /dev/full, a disk that is always full) and "zanpipe" (playback into
// a pipe whose reader writes its process id into pipe.pid, so a test can end it), and a hinted
// hardware PCM "card9" on a card that does not exist. Destroying it drops the configuration
// again.
#pragma once

#include <alsa/asoundlib.h>

#include <unistd.h>
#include <cstdint>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TAlsaTestConfig {
 public:
  explicit TAlsaTestConfig(const std::vector<int16_t>& capture = {}) {
    folder = std::filesystem::temp_directory_path() /
             ("zan_alsa_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(capture.data()), capture.size() * 2);
    const std::string f = folder.string();
    std::ofstream(folder / "asound.conf")
        << "pcm.null { type null hint { show on description \"Discard\" } }\n"
        << "pcm.!default { type file slave.pcm \"null\" file \"" << f
        << "/default.raw\" format \"raw\" }\n"
        << "pcm.zanout { type file slave.pcm \"null\" file \"" << f
        << "/out.raw\" format \"raw\" hint { show on description \"File out|IOIDOutput\" } }\n"
        << "pcm.zanin { type file slave.pcm \"null\" file \"/dev/null\" infile \"" << f
        << "/in.raw\" format \"raw\" hint { show on description \"File in|IOIDInput\" } }\n"
        << "pcm.zanfull { type file slave.pcm \"null\" file \"/dev/full\" format \"raw\" "
        << "hint { show on description \"Full disk|IOIDOutput\" } }\n"
        << "pcm.zanpipe { type file slave.pcm \"null\" file \"|echo $$ > " << f
        << "/pipe.pid; exec cat > /dev/null\" format \"raw\" "
        << "hint { show on description \"Pipe|IOIDOutput\" } }\n"
        << "pcm.card9 { type hw card 9 hint { show on description \"Card nine\" } }\n";
    setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
    snd_config_update_free_global();
  }
  ~TAlsaTestConfig() {
    unsetenv("ALSA_CONFIG_PATH");
    snd_config_update_free_global();
    std::filesystem::remove_all(folder);
  }

  std::vector<int16_t> Read(const char* file) const {
    std::ifstream in(folder / file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::filesystem::path folder;

 private:
  static inline int counter = 0;
};
