// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// Which tag dialog the main window shows: the creation of a tag (for these photos, possibly
// none), the new name of a tag, the deletion of a tag, or none.
struct DialogueTag {
    enum class Cas : std::uint8_t { aucun, creer, renommer, supprimer };

    Cas cas = Cas::aucun;
    QList<QUuid> photos;
    QString tag;

    [[nodiscard]] static DialogueTag aucun() { return {}; }
    [[nodiscard]] static DialogueTag creer(QList<QUuid> photos = {}) { return {Cas::creer, std::move(photos), {}}; }
    [[nodiscard]] static DialogueTag renommer(QString tag) { return {Cas::renommer, {}, std::move(tag)}; }
    [[nodiscard]] static DialogueTag supprimer(QString tag) { return {Cas::supprimer, {}, std::move(tag)}; }

    friend bool operator==(const DialogueTag&, const DialogueTag&) = default;
};
