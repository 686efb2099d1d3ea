// Host-key decisions and fingerprints, without a server.
#include "tools/ftp/ssh_host_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(SshHostKeys, FingerprintAndTypeAsSshKeygenShowsThem)
{
    // The blob of "ssh-ed25519
    // AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl" whose fingerprint
    // ssh-keygen -l -E sha256 prints as below.
    const QByteArray blob = QByteArray::fromBase64(
        "AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl");
    EXPECT_EQ(SshHostKeys::fingerprint(blob),
              QStringLiteral("SHA256:+DiY3wvvV6TuJJhbpZisF/zLDA0zPMSvHdkr4UvCOqU"));
    EXPECT_EQ(SshHostKeys::keyTypeOf(blob), QStringLiteral("ssh-ed25519"));
    // Blobs too short or with a length past their end name no type.
    EXPECT_EQ(SshHostKeys::keyTypeOf(QByteArray("\0\0\0", 3)), QStringLiteral("unknown"));
    EXPECT_EQ(SshHostKeys::keyTypeOf(QByteArray("\0\0\0\x20ssh", 7)), QStringLiteral("unknown"));
}

TEST(SshHostKeys, AChangedKeyIsRefusedWhateverTheHandlerSays)
{
    using SshHostKeys::Match;
    using SshHostKeys::Verdict;
    int asked = 0;
    const SshHostKeys::Handler accept = [&](const SshHostKeys::Question &) {
        ++asked;
        return Verdict::AcceptAndRemember;
    };
    const SshHostKeys::Question q{QStringLiteral("example.org"), 22, QStringLiteral("ssh-rsa"),
                                  QStringLiteral("SHA256:x")};
    EXPECT_EQ(SshHostKeys::decide(Match::Changed, q, accept), Verdict::Reject);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(SshHostKeys::decide(Match::Known, q, {}), Verdict::AcceptOnce);
    EXPECT_EQ(SshHostKeys::decide(Match::Unknown, q, {}), Verdict::Reject);
    EXPECT_EQ(SshHostKeys::decide(Match::Unknown, q, accept), Verdict::AcceptAndRemember);
    EXPECT_EQ(asked, 1);
}

} // namespace
