#pragma once
// Parts of a test that run in a forked child: one that may block for ever runs against a
// deadline, and one that needs mode bits to count runs as an ordinary user, since the tests
// may run as root, whom mode bits do not stop. The child reports through its exit code only:
// assertions made inside it do not reach the test.

#include <filesystem>
#include <functional>
#include <vector>

// What RunInChild returns for a child that crashed or was killed by a signal.
inline constexpr int kChildCrashed = -1;
// What RunInChild returns for a child still running at its deadline (it is killed then).
inline constexpr int kChildTimedOut = -2;

// Runs body in a forked child and returns what it returned (0 to 255).
int RunInChild(const std::function<int()>& body, int deadlineMs = 10000);

// RunInChild with the child dropped to the user and group nobody (65534) when this process is
// root; the folders given are handed to that user first, since the child makes files there.
int RunAsOrdinaryUser(const std::vector<std::filesystem::path>& folders, const std::function<int()>& body,
                      int deadlineMs = 10000);
