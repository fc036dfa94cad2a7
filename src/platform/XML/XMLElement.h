// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/XML/XMLNode.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// An element of an XMLDocument: its attributes and namespace declarations, and the edits.
//
// Namespace declarations ("xmlns", "xmlns:p") are not attributes here: they are read and made
// through the namespace calls. Texts and attribute values are plain texts: the document escapes
// them when it writes; characters that XML 1.0 does not allow are dropped when they are set, so
// that the written document always parses.
class XMLElement : public XMLNode {
public:
    struct Attribut {
        QString nom; // qualified, as written
        QString valeur;
        // The name after its prefix.
        [[nodiscard]] QString nomLocal() const;
        friend bool operator==(const Attribut&, const Attribut&) = default;
    };

    XMLElement() = default;

    // The value of the attribute of that qualified name; none when the element has none.
    [[nodiscard]] std::optional<QString> attribut(QStringView nom) const;
    // The attributes, in document order, namespace declarations left out.
    [[nodiscard]] QList<Attribut> attributs() const;
    // The namespaces declared on this element: (prefix, URI), the default namespace with an empty
    // prefix.
    [[nodiscard]] QList<std::pair<QString, QString>> espacesDeclares() const;
    // The URI bound to a prefix (empty: the default namespace) in scope at this element, through
    // its own declarations and those of its ancestors; "xml" is always bound. None when unbound.
    [[nodiscard]] std::optional<QString> espacePourPrefixe(QStringView prefixe) const;

    // Appends a new element child holding `texte` (no text node for an empty text).
    XMLElement ajouterElement(const QString& nom, const QString& texte = {});
    // Gives the attribute this value, appending it when the element has none of that name.
    void definirAttribut(const QString& nom, const QString& valeur);
    void retirerAttribut(QStringView nom);
    // Declares a prefix (empty: the default namespace) on this element, replacing its own earlier
    // declaration of the same prefix. Declarations come before the attributes when written.
    void declarerEspace(const QString& prefixe, const QString& uri);
    // Removes a child and everything below it; handles to them become invalid.
    void retirer(const XMLNode& enfant);
    void renommer(const QString& nom);
    // Replaces every child by one text node (none for an empty text).
    void definirTexte(const QString& texte);

private:
    explicit XMLElement(pugi::xml_node_struct* noeud) : XMLNode(noeud) {}

    friend class XMLNode;
    friend class XMLDocument;
};
