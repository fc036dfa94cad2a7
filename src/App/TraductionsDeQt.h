// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class AppSettings;
class QTranslator;
enum class LangueInterface : std::uint8_t;

// Qt's own texts (the file panels' "Look in", "File name", "Open" and "Cancel", the standard
// buttons, the menus of text fields) in the interface language: Debian's translations of Qt
// (qt6-translations-l10n), read from Qt's translations folder, changed with the language. A
// language without a file there leaves Qt's texts in English. Main thread only.
class TraductionsDeQt : public QObject {
    Q_OBJECT
public:
    TraductionsDeQt(AppSettings& settings, QObject* parent = nullptr);
    ~TraductionsDeQt() override;

    // The file in use, empty when none is.
    [[nodiscard]] QString fichier() const;

    // Qt's file of translations for a language ("qtbase_fr"...), as its folder holds it; empty
    // when there is none.
    [[nodiscard]] static QString fichierPour(LangueInterface langue);

private:
    void charger(LangueInterface langue);

    std::unique_ptr<QTranslator> traducteur;
    std::optional<LangueInterface> langueChargee;
};
