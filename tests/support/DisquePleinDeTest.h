// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A small file system of its own (a tmpfs mounted on a folder), to be filled up: what a full disk
// does to a program, without filling the machine's. Mounting needs root; elsewhere `pret()` is
// false and says why, and the test skips.
class DisquePleinDeTest {
public:
    // Mounts `octets` of room on `dossier`, made when missing.
    DisquePleinDeTest(const QString& dossier, qint64 octets);
    // Unmounts, dropping what it holds.
    ~DisquePleinDeTest();
    DisquePleinDeTest(const DisquePleinDeTest&) = delete;
    DisquePleinDeTest& operator=(const DisquePleinDeTest&) = delete;

    [[nodiscard]] bool pret() const { return erreur_.isEmpty(); }
    [[nodiscard]] const QString& erreur() const { return erreur_; }
    [[nodiscard]] const QString& dossier() const { return dossier_; }

    // Mounts the volume again read-only; true on success.
    [[nodiscard]] bool passerEnLectureSeule() const;

    // Takes every byte still free with one file; true when the disk is then full.
    [[nodiscard]] bool remplir() const;

private:
    QString dossier_;
    QString erreur_;
    bool monte = false;
};
