// The messages a test sees the program write, kept for the manual's check
// (.ci/man-page.sh): in the folder POSCOMPARE_MESSAGE_LOG, one file for
// each test, written anew by each run of it.
#ifndef POSCOMPARE_MESSAGE_LOG_H_
#define POSCOMPARE_MESSAGE_LOG_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

inline void record_messages(const std::string& messages) {
#ifdef POSCOMPARE_MESSAGE_LOG
  static std::string test;
  const ::testing::TestInfo* info =
      ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr || messages.empty()) return;
  const std::string name =
      std::string(info->test_suite_name()) + "." + info->name();
  const std::string path =
      std::string(POSCOMPARE_MESSAGE_LOG) + "/" + name + ".txt";
  // Where the folder cannot be written, the messages go unrecorded.
  std::FILE* log = std::fopen(path.c_str(), name == test ? "ab" : "wb");
  if (log == nullptr) return;
  test = name;
  std::fwrite(messages.data(), 1, messages.size(), log);
  std::fclose(log);
#else
  (void)messages;
#endif
}

#endif  // POSCOMPARE_MESSAGE_LOG_H_
