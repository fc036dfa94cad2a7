// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/BaliseXMP.h"
#include "platform/Image/CleIPTC.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

// The XMP metadata of an image, read and changed by path (CheminXMP's grammar), with the IPTC-IIM
// values to write beside it. A copy is independent of its original. Structures and arrays are
// always written with their explicit types, so that a property the metadata library does not
// know comes out as the path says. Paths with an unknown prefix are refused.
class MetadonneesDImage {
public:
    MetadonneesDImage();
    MetadonneesDImage(const MetadonneesDImage& autre);
    MetadonneesDImage(MetadonneesDImage&& autre) noexcept;
    MetadonneesDImage& operator=(const MetadonneesDImage& autre);
    MetadonneesDImage& operator=(MetadonneesDImage&& autre) noexcept;
    ~MetadonneesDImage();

    [[nodiscard]] bool estVide() const;

    // The text at the path: a simple property, an item of an array of texts, a field, or an
    // entry of a language alternative (the x-default entry, else the first, when the path names
    // the alternative itself). None when absent, when the path is invalid or names a container.
    [[nodiscard]] std::optional<QString> texte(QStringView chemin) const;
    // The property at the path with everything it holds; none when absent or the path is invalid.
    [[nodiscard]] std::optional<BaliseXMP> balise(QStringView chemin) const;

    // Sets the text at the path, creating the arrays (bags) and structures the path goes through;
    // an item index may name an existing item or the one after the last. False when the path is
    // invalid or goes through a value of another kind; nothing changes then.
    bool poserTexte(QStringView chemin, const QString& texte);
    // Puts the property in place of whatever the path held (the path names no language).
    bool poserBalise(QStringView chemin, const BaliseXMP& balise);
    // Sets the IIM dataset of the key and its paired XMP property to the values (one for a key
    // that is not a list; empty texts are dropped, and no value removes the dataset). A date is
    // given as "yyyyMMdd" and written "yyyy-MM-dd" in XMP. An IIM value longer than its dataset
    // allows is cut to the limit; its XMP twin keeps the whole text.
    void poserIPTC(CleIPTC cle, const QStringList& valeurs);

    // What the layer's own code reaches: the library's structures.
    struct Interne;
    [[nodiscard]] const Interne& interne() const { return *interne_; }
    [[nodiscard]] Interne& interne() { return *interne_; }

private:
    std::unique_ptr<Interne> interne_;
};
