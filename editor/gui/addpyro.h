#pragma once

#include "model/records.h"

#include <QDialog>
#include <QVector>

class AddCue;
class QTableWidgetItem;

/** The pyro cue page of the cue dialog and its article search page. */
class AddPyro : public QDialog
{
    Q_OBJECT

public:
    /** Whether an article passes one search field's text. */
    using ArticleMatch = bool (*)(const Pyrodata_t &article, const QString &text);

    explicit AddPyro(AddCue *cue);

    /** Takes the library's articles as the search list and wires the page. */
    void init();
    void connect_Pyro_Page();

    /** Shows the search page listing search_List, with item select selected. */
    void show_Pyro_List(int select);
    /** The search page opened from the article button: the button's article selected. */
    void open_Search_Page();
    void reset_Pyro_List();
    /** Reset button: the whole library listed and the search fields emptied. */
    void reset_Find();
    void clear_Find();
    /** Keeps in search_List only the articles for which match is true, in their order. */
    void filter_Pyro_List(const QString &text, ArticleMatch match);
    /** Search button: the library narrowed by every non-empty search field. */
    void search_Pyro();

    static bool match_Name(const Pyrodata_t &article, const QString &text);
    static bool match_Art(const Pyrodata_t &article, const QString &text);
    static bool match_Supplier(const Pyrodata_t &article, const QString &text);
    static bool match_Height(const Pyrodata_t &article, const QString &text);
    static bool match_Color(const Pyrodata_t &article, const QString &text);
    static bool match_Type(const Pyrodata_t &article, const QString &text);
    static bool match_Calibre(const Pyrodata_t &article, const QString &text);
    static bool match_Duration(const Pyrodata_t &article, const QString &text);

    /** Shows a cue's pyro fields (not its article cells). */
    void set_Pyro_Form(const Cuedata_t &cue);
    /** Reads the page into cue; false after a message when a check fails. */
    bool check_Pyro_Cue(Cuedata_t &cue);
    /** A click on the address grid takes over the article fired at that address. */
    void pick_Grid_Article(QTableWidgetItem *cell);
    /** Ok of the search page: the selected article (the default one without a selection). */
    void take_Found_Article();
    /** Shows the article selected in the search tree in the detail table. */
    void show_Found_Article();
    /** Ok of the create page. */
    void create_Pyro_Cue();
    /** Ok of the change page. */
    void change_Pyro_Cue();
    /** Ok of the multi-change page: the fields that are not blank go into every selected pyro
     *  cue, and empty cues become pyro cues where the page allows; one change request. */
    void multi_Change_Pyro_Cues();
    /** A pyro cue enters the show: its addresses come into use in both address tables. */
    void add_Cue_Addr(const Cuedata_t &cue);
    /** A pyro cue leaves the show (or is about to change): its addresses are given up. */
    void remove_Cue_Addr(const Cuedata_t &cue);
    /** Pyro cues keep their addresses and articles and moved, each from its old time. */
    void retime_Cues_Addr(const QVector<Cuedata_t *> &cues, const QVector<int> &old_Times);

    /** Takes article into the page: its cells, its name on the article button, its duration
     *  and prefire. */
    void take_Article(const Pyrodata_t &article);

    AddCue *add_Cue;
    QVector<Pyrodata_t *> search_List;  ///< shared with the library, not owned

private:
    void fail(const char *text);
    /** The firing addresses of the selected grid cells, sorted by module, then channel. */
    QVector<Addr_t> selected_Addrs() const;
    /** Writes the page's fields that are not blank into cue and expands it; false when its
     *  firing start would lie before show time 0. */
    bool apply_Multi_Page(Cuedata_t &cue, const QVector<Addr_t> &addrs) const;
};
