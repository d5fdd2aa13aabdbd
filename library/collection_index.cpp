/*
 * Keeps a searchable index of picture libraries in an SQLite database. CollectionIndex::open
 * accepts a new file or an index of the known schema; update runs a scan inside one transaction,
 * with IndexWriter as its sink; the find and list methods join pictures to their libraries. Each
 * update takes a new generation number and stamps it on the rows it confirms or writes, then
 * deletes the rows under the scanned paths whose stamp is older. Stored sizes and times decide
 * whether an archive or library is taken as unchanged. Statement wraps the prepared statements,
 * and a failed search leaves its message in error_.
 */
#include "library/collection_index.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "library/archive_path.h"
#include "library/picture_hash.h"
#include "library/picture_names.h"

namespace {

// Deleting a source takes its nested sources, their libraries and the pictures and problems of
// those along through the cascades, which work only while foreign_keys is on. picture_name stores
// no names itself: it indexes those of picture by id, so the triggers must follow inserts and
// deletes, and the removing one must hand over the name as it was indexed. No trigger follows an
// update, so a picture's name must not be changed in place. detail='none' records which rows hold
// a word, not where in the name it stands.
const char* const SCHEMA = R"(
CREATE TABLE source (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    parent INTEGER REFERENCES source(id) ON DELETE CASCADE,
    size INTEGER NOT NULL,
    mtime INTEGER NOT NULL,
    seen INTEGER NOT NULL
);
CREATE TABLE library (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL,
    family TEXT NOT NULL,
    archive INTEGER REFERENCES source(id) ON DELETE CASCADE,
    names_path TEXT NOT NULL,
    names_size INTEGER NOT NULL,
    names_mtime INTEGER NOT NULL,
    pictures_path TEXT NOT NULL,
    pictures_size INTEGER NOT NULL,
    pictures_mtime INTEGER NOT NULL,
    pictures INTEGER NOT NULL,
    seen INTEGER NOT NULL,
    UNIQUE (path, family)
);
CREATE TABLE picture (
    id INTEGER PRIMARY KEY,
    library INTEGER NOT NULL REFERENCES library(id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    name TEXT NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    hash INTEGER NOT NULL
);
CREATE INDEX picture_library ON picture(library);
CREATE INDEX picture_hash ON picture(hash);
CREATE TABLE problem (
    library INTEGER NOT NULL REFERENCES library(id) ON DELETE CASCADE,
    file TEXT NOT NULL,
    offset INTEGER NOT NULL,
    text TEXT NOT NULL
);
CREATE INDEX problem_library ON problem(library);
CREATE VIRTUAL TABLE picture_name USING fts5(name, content='picture', content_rowid='id',
                                             detail='none');
CREATE TRIGGER picture_added AFTER INSERT ON picture BEGIN
    INSERT INTO picture_name(rowid, name) VALUES (new.id, new.name);
END;
CREATE TRIGGER picture_removed AFTER DELETE ON picture BEGIN
    INSERT INTO picture_name(picture_name, rowid, name) VALUES ('delete', old.id, old.name);
END;
CREATE TABLE scan (generation INTEGER NOT NULL);
INSERT INTO scan VALUES (0);
)";

// Owns one prepared statement and finalizes it, hence no copies. SQL that fails to prepare leaves
// stmt_ null; step(), run() and ok() then give false, so callers check the outcome and not the
// preparation. Once stepped, a statement must be reset before it is bound again.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, as callers bind temporaries that
        // are gone before the step. Parameters count from 1, while result columns count from 0.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    Statement& null(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // A row: true; the end or a failure (ok() says which): false.
    bool step() {
        last_ = stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR;
        return last_ == SQLITE_ROW;
    }
    // For statements whose rows do not matter: a row counts as success just as the end does. The
    // reset readies the statement for the next bind, as the loops in insert need.
    bool run() {
        step();
        const bool done = last_ == SQLITE_DONE || last_ == SQLITE_ROW;
        sqlite3_reset(stmt_);
        return done;
    }
    // After a loop on step(), true means that the rows ran out. Before the first step it is false,
    // since last_ then holds SQLITE_OK.
    bool ok() const { return last_ == SQLITE_DONE || last_ == SQLITE_ROW; }
    void reset() { sqlite3_reset(stmt_); }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    sqlite3_stmt* raw() const { return stmt_; }
    std::string text(int col) const {
        // NULL gives an empty string. The length is asked for after the text so that it is that of
        // the UTF-8 form, and zero bytes within the text are kept.
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int last_ = SQLITE_OK;
};

// Runs a list of statements up to the first that fails. *error is written on failure only.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Serves for any query with a number in its first column; -1 when it fails or has no row.
int64_t pragma(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    return s.step() ? s.integer(0) : -1;
}

// What the file is, read before SQLite opens it: "" for an SQLite
// database or an empty file, else why it is refused.
std::string foreign_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    if (in.gcount() == 0) return "";
    // The header is 15 characters and a zero, and comparing 16 bytes takes in that zero. A file of
    // 1 to 15 bytes is refused. A file that could not be opened also reads as 0 bytes, passes
    // above and is left for SQLite to report.
    if (in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0) return "";
    return "not an index (not an SQLite database)";
}

// Why an open database is not one this program may use, or "": a file to
// be written is checked whole first (which reads all of it).
std::string refusal(sqlite3* db, bool fresh, bool writing) {
    const int64_t id = pragma(db, "PRAGMA application_id");
    const int64_t version = pragma(db, "PRAGMA user_version");
    if (id < 0 || version < 0) return "damaged: " + std::string(sqlite3_errmsg(db));
    // An id and version of 0 are what SQLite gives when none was set, so on their own they do not
    // show that a database is unused. It must also be fresh and hold no tables.
    if (fresh && id == 0 && version == 0 && pragma(db, "SELECT count(*) FROM sqlite_master") == 0)
        return "";
    // The id is judged before the version, since the version number of another program's database
    // means nothing here.
    if (id != INDEX_APPLICATION_ID) return "an SQLite database of another program, not an index";
    if (version > INDEX_SCHEMA_VERSION)
        return "an index of a newer schema (version " + std::to_string(version) +
               "; this program reads version " + std::to_string(INDEX_SCHEMA_VERSION) + ")";
    if (version != INDEX_SCHEMA_VERSION) return "damaged: no schema version";
    if (!writing) return "";
    // quick_check gives the single row "ok", or rows that describe damage, of which the first is
    // shown.
    Statement check(db, "PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok") return "damaged: " + check.text(0);
    return "";
}

std::string under(const std::string& root) {
    // The closing slash keeps a prefix to whole names: "DISK1/" is not the start of
    // "DISK10/A.SDR".
    return root.empty() || root.back() == '/' ? root : root + "/";
}

// Writes what a scan finds, and passes unchanged archives over.
class IndexWriter : public ScanSink {
  public:
    // The writer neither begins nor commits: it works inside update's transaction and notes
    // failures in ok_, which update reads after the scan.
    IndexWriter(sqlite3* db, int64_t generation, ScanSink& report)
        : db_(db), generation_(generation), report_(report) {}

    // Tells the scan whether to go into the last archive of the chain. With the stored size and
    // time it answers false and stamps what is known of the archive as still there. Otherwise the
    // archive's row is written first, because the libraries found inside refer to its id.
    bool enter_archive(const std::vector<scan_source>& chain) override {
        const scan_source& archive = chain.back();
        Statement find(db_, "SELECT id, size, mtime FROM source WHERE path = ?");
        find.bind(1, archive.path);
        if (find.step() && static_cast<uint64_t>(find.integer(1)) == archive.size &&
            find.integer(2) == archive.mtime) {
            keep_under(archive.path);
            return false;
        }
        // Updating on conflict keeps the row's id, so the libraries and nested archives that refer
        // to it stay. Replacing the row would delete them through the cascade.
        Statement put(db_,
                      "INSERT INTO source (path, parent, size, mtime, seen) VALUES (?, ?, ?, ?, ?)"
                      " ON CONFLICT(path) DO UPDATE SET parent = excluded.parent,"
                      " size = excluded.size, mtime = excluded.mtime, seen = excluded.seen");
        put.bind(1, archive.path);
        if (chain.size() > 1)
            put.bind(2, ids_[chain[chain.size() - 2].path]);
        else
            put.null(2);
        put.bind(3, static_cast<int64_t>(archive.size)).bind(4, archive.mtime).bind(5, generation_);
        // run() stands to the left of ok_ so that it is carried out even after an earlier failure.
        ok_ = put.run() && ok_;
        // The id is looked up by path because sqlite3_last_insert_rowid does not give it when the
        // insert became an update. It must be in ids_ before a nested archive or a library needs
        // it, since operator[] would supply 0 for a missing path.
        Statement id(db_, "SELECT id FROM source WHERE path = ?");
        id.bind(1, archive.path);
        if (id.step()) ids_[archive.path] = id.integer(0);
        return true;
    }

    void library(const scanned_library& found) override {
        // Handed on whether or not the index changes. Libraries inside an archive that was passed
        // over do not come this way, so report does not hear of them.
        report_.library(found);
        const std::string family = scanned_family_word(found);
        Statement old(db_,
                      "SELECT id, names_size, names_mtime, pictures_size, pictures_mtime"
                      " FROM library WHERE path = ? AND family = ?");
        old.bind(1, found.path).bind(2, family);
        if (old.step()) {
            const int64_t id = old.integer(0);
            // Both files must have their stored size and time for the row to stay; the contents
            // are not compared. Otherwise the row goes, with its pictures and problems by the
            // cascade, and is written anew.
            if (static_cast<uint64_t>(old.integer(1)) == found.names.size &&
                old.integer(2) == found.names.mtime &&
                static_cast<uint64_t>(old.integer(3)) == found.pictures.size &&
                old.integer(4) == found.pictures.mtime) {
                Statement seen(db_, "UPDATE library SET seen = ? WHERE id = ?");
                ok_ = seen.bind(1, generation_).bind(2, id).run() && ok_;
                return;
            }
            Statement gone(db_, "DELETE FROM library WHERE id = ?");
            ok_ = gone.bind(1, id).run() && ok_;
        }
        insert(found, family);
    }

    void trouble(const scan_trouble& trouble) override { report_.trouble(trouble); }
    bool ok() const { return ok_; }

  private:
    // An archive passed over: what was found in it stays.
    void keep_under(const std::string& path) {
        // substr compares the start of a path literally, where LIKE would take % and _ as
        // wildcards and ignore case. For "A.ZIP" the prefix "A.ZIP/" takes in "A.ZIP/B.SDR" and
        // whatever is nested deeper, but not "A.ZIPX".
        const std::string prefix = under(path);
        for (const char* sql :
             {"UPDATE source SET seen = ?1 WHERE path = ?3 OR substr(path, 1, length(?2)) = ?2",
              "UPDATE library SET seen = ?1 WHERE substr(path, 1, length(?2)) = ?2"}) {
            Statement s(db_, sql);
            s.bind(1, generation_).bind(2, prefix).bind(3, path);
            ok_ = s.run() && ok_;
        }
    }

    void insert(const scanned_library& found, const std::string& family) {
        Statement lib(db_,
                      "INSERT INTO library (path, family, archive, names_path, names_size,"
                      " names_mtime, pictures_path, pictures_size, pictures_mtime, pictures, seen)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        lib.bind(1, found.path).bind(2, family);
        if (found.archives.empty())
            lib.null(3);
        else
            lib.bind(3, ids_[found.archives.back().path]);
        lib.bind(4, found.names.path)
            .bind(5, static_cast<int64_t>(found.names.size))
            .bind(6, found.names.mtime)
            .bind(7, found.pictures.path)
            .bind(8, static_cast<int64_t>(found.pictures.size))
            .bind(9, found.pictures.mtime)
            .bind(10, static_cast<int64_t>(found.survey.printed()))
            .bind(11, generation_);
        // Without a row there is no id for the pictures, and sqlite3_last_insert_rowid would still
        // give that of an earlier insert.
        if (!lib.run()) {
            ok_ = false;
            return;
        }
        // Read before the pictures go in, because their inserts change it.
        const int64_t id = sqlite3_last_insert_rowid(db_);
        Statement pic(db_,
                      "INSERT INTO picture (library, number, name, width, height, hash)"
                      " VALUES (?, ?, ?, ?, ?, ?)");
        // Name i and picture i make a pair, numbered i + 1. Names or pictures beyond printed() are
        // left out of the index.
        for (size_t i = 0; i < found.survey.printed(); ++i) {
            const library_picture& p = found.survey.pictures[i];
            // The hash is stored as a signed integer with the same bits, as SQLite has no unsigned
            // type. same_dots converts in the same way, so the two still match.
            pic.bind(1, id)
                .bind(2, static_cast<int64_t>(i + 1))
                .bind(3, shown_name(found.survey.names[i].record, true))
                .bind(4, p.dot_width)
                .bind(5, p.dot_height)
                .bind(6, static_cast<int64_t>(picture_hash(p)));
            ok_ = pic.run() && ok_;
        }
        Statement problem(db_, "INSERT INTO problem VALUES (?, ?, ?, ?)");
        for (const library_problem& pr : found.problems)
            ok_ = problem.bind(1, id).bind(2, pr.file).bind(3, pr.offset).bind(4, pr.text).run() &&
                  ok_;
    }

    sqlite3* db_;
    int64_t generation_;
    ScanSink& report_;
    std::map<std::string, int64_t> ids_;  // the sources' ids by path
    bool ok_ = true;
};

// Reads the columns by position, in the order of PICTURE_COLUMNS. Rows read before a failure are
// still returned, so it is *error and not the list that tells of one.
std::vector<found_picture> pictures_of(Statement& s, sqlite3* db, std::string* error) {
    std::vector<found_picture> found;
    while (s.step())
        found.push_back({s.text(0), s.text(1), static_cast<long>(s.integer(2)), s.text(3)});
    if (!s.ok()) *error = sqlite3_errmsg(db);
    return found;
}

}  // namespace

std::unique_ptr<CollectionIndex> CollectionIndex::open(const std::string& path, bool create,
                                                       std::string* error) {
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (!exists && !create) {
        *error = path + ": no such index";
        return nullptr;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        *error = path + ": not a regular file";
        return nullptr;
    }
    if (const std::string why = exists ? foreign_file(path) : ""; !why.empty()) {
        *error = path + ": " + why + "; it is left as it is";
        return nullptr;
    }
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is given for a missing file only, and that gets this far only when create
    // is set.
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
        // A failed open can still give a handle, which holds the message and has to be closed.
        // Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // From here on index owns db, so the early returns below close it through the destructor.
    std::unique_ptr<CollectionIndex> index(new CollectionIndex(db));
    // A file counts as fresh when it was missing or had 0 bytes; st is looked at only when stat
    // has filled it.
    if (const std::string why = refusal(db, !exists || st.st_size == 0, create); !why.empty()) {
        *error = path + ": " + why + "; it is left as it is";
        return nullptr;
    }
    std::string failed;
    // The setting belongs to the connection and not to the file, so it is made at each open. It
    // has no effect inside a transaction, so it comes before the setup.
    if (!exec(db, "PRAGMA foreign_keys = ON", &failed)) {
        *error = path + ": " + failed;
        return nullptr;
    }
    if (pragma(db, "PRAGMA user_version") == 0) {
        // Tables, id and version go in by one transaction, so that a setup broken off halfway does
        // not leave tables without the id that refusal looks for.
        const std::string setup =
            std::string("BEGIN;") + SCHEMA +
            "PRAGMA application_id = " + std::to_string(INDEX_APPLICATION_ID) +
            "; PRAGMA user_version = " + std::to_string(INDEX_SCHEMA_VERSION) + "; COMMIT;";
        if (!exec(db, setup.c_str(), &failed)) {
            exec(db, "ROLLBACK", &failed);
            *error = path + ": cannot be made an index: " + failed;
            return nullptr;
        }
    }
    return index;
}

CollectionIndex::~CollectionIndex() {
    // sqlite3_close refuses while a statement is not finalized. The Statements are locals of the
    // methods, so they are gone by now.
    sqlite3_close(db_);
}

bool CollectionIndex::update(const std::vector<std::string>& paths, ScanSink& report,
                             std::string* error) {
    // IMMEDIATE takes the write lock at the start, so no other connection can write between the
    // new generation and the commit.
    if (!exec(db_, "BEGIN IMMEDIATE; UPDATE scan SET generation = generation + 1", error))
        return false;
    const int64_t generation = pragma(db_, "SELECT generation FROM scan");
    IndexWriter writer(db_, generation, report);
    ScanOptions options;
    options.reading = ScanReading::dots;
    scan_collection(paths, options, writer);
    bool ok = writer.ok();
    // What was under the paths and was not found again is gone.
    for (const std::string& root : paths) {
        // In generation 7 a library under root still stamped 6 was not met again and goes, while
        // one outside the given paths keeps its old stamp and stays. path = ?3 covers a root that
        // is itself an archive or a library.
        for (const char* sql : {"DELETE FROM library WHERE seen < ?1 AND (path = ?3 OR "
                                "substr(path, 1, length(?2)) = ?2)",
                                "DELETE FROM source WHERE seen < ?1 AND (path = ?3 OR substr(path, "
                                "1, length(?2)) = ?2)"}) {
            Statement s(db_, sql);
            s.bind(1, generation).bind(2, under(root)).bind(3, root);
            ok = s.run() && ok;
        }
    }
    // One failed write gives up the whole update, and the rollback brings back the former rows and
    // generation. The rollback's own message goes to ignored so that it does not cover the first.
    if (ok && exec(db_, "COMMIT", error)) return true;
    if (error->empty()) *error = sqlite3_errmsg(db_);
    std::string ignored;
    exec(db_, "ROLLBACK", &ignored);
    return false;
}

namespace {

// The words as an FTS5 query: each a string of its own, all of them needed.
std::string match_query(const std::vector<std::string>& words) {
    // In quotes OR, NOT and * lose their meaning as operators, and a quote within a word is
    // doubled. The words cat and OR become "cat" "OR", and FTS5 requires all strings that stand
    // side by side.
    std::string query;
    for (const std::string& word : words) {
        std::string quoted = "\"";
        for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        query += (query.empty() ? "" : " ") + quoted + "\"";
    }
    return query;
}

// pictures_of reads these columns by position, so a change here needs one there. The closing space
// lets the callers append their clause.
const char* const PICTURE_COLUMNS =
    "SELECT l.path, l.family, p.number, p.name FROM picture p JOIN library l ON l.id = p.library ";

}  // namespace

std::vector<found_picture> CollectionIndex::find_words(const std::vector<std::string>& words,
                                                       size_t limit) {
    // The rowid in picture_name is the picture's id, which makes the join and also puts the
    // results in the order in which they were indexed.
    const std::string sql = std::string(PICTURE_COLUMNS) +
                            "JOIN picture_name f ON f.rowid = p.id WHERE picture_name MATCH ?"
                            " ORDER BY f.rowid LIMIT ?";
    Statement s(db_, sql.c_str());
    // With a 64-bit size_t a limit of SIZE_MAX turns into -1, which SQLite takes as no limit.
    s.bind(1, match_query(words)).bind(2, static_cast<int64_t>(limit));
    return pictures_of(s, db_, &error_);
}

std::vector<found_picture> CollectionIndex::find_glob(const std::string& pattern, size_t limit) {
    // GLOB minds case, so both sides are raised; upper changes ASCII letters only. The pattern
    // must fit the whole name: cat finds CAT but not CATS, cat* finds both. No index serves
    // upper(p.name), so pictures are tried one by one until the limit is reached.
    const std::string sql =
        std::string(PICTURE_COLUMNS) + "WHERE upper(p.name) GLOB upper(?) ORDER BY p.id LIMIT ?";
    Statement s(db_, sql.c_str());
    s.bind(1, pattern).bind(2, static_cast<int64_t>(limit));
    return pictures_of(s, db_, &error_);
}

std::vector<found_picture> CollectionIndex::same_dots(uint64_t hash) {
    const std::string sql = std::string(PICTURE_COLUMNS) + "WHERE p.hash = ? ORDER BY p.id";
    Statement s(db_, sql.c_str());
    s.bind(1, static_cast<int64_t>(hash));
    return pictures_of(s, db_, &error_);
}

std::vector<duplicate_picture> CollectionIndex::duplicates() {
    // Counting distinct libraries leaves out a picture repeated within a single one. Once a second
    // library has it, all copies are listed: two in one library and one in another make three.
    Statement s(db_,
                "SELECT p.hash, l.path, l.family, p.number, p.name FROM picture p"
                " JOIN library l ON l.id = p.library WHERE p.hash IN"
                " (SELECT hash FROM picture GROUP BY hash HAVING count(DISTINCT library) > 1)"
                " ORDER BY p.hash, p.id");
    std::vector<duplicate_picture> found;
    while (s.step()) {
        const uint64_t hash = static_cast<uint64_t>(s.integer(0));
        // ORDER BY puts the rows of one hash side by side, so a change of hash opens a new group.
        if (found.empty() || found.back().hash != hash) found.push_back({hash, {}});
        found.back().copies.push_back(
            {s.text(1), s.text(2), static_cast<long>(s.integer(3)), s.text(4)});
    }
    if (!s.ok()) error_ = sqlite3_errmsg(db_);
    // Pictures with the most copies come first; those with equally many stay in the order of the
    // query.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.copies.size() > b.copies.size();
    });
    return found;
}

namespace {

// The archives a library lies in, from the innermost by their parents; a
// chain longer than any scan makes is a damaged index.
bool archive_chain(Statement& source, int64_t id, std::vector<scan_source>* chain) {
    // Climbs from the innermost archive by its parents and puts each in front, so the chain ends
    // up outermost first. The bound stops parents that form a circle; a missing row gives false as
    // well.
    for (int depth = 0; depth <= MAX_ARCHIVE_NESTING + 1; ++depth) {
        source.reset();
        source.bind(1, id);
        if (!source.step()) return false;
        chain->insert(chain->begin(), {source.text(0), static_cast<uint64_t>(source.integer(1)),
                                       source.integer(2)});
        // The type is asked for because integer() gives 0 for NULL, which would look like an id.
        if (sqlite3_column_type(source.raw(), 3) == SQLITE_NULL) return true;
        id = source.integer(3);
    }
    return false;
}

void read_pictures(Statement& pictures, int64_t id, indexed_library* library) {
    // One statement serves all libraries and still stands at the end of the last one's rows, so it
    // is reset before it is bound. After the loop it is left as it is, for libraries() to ask
    // ok().
    pictures.reset();
    pictures.bind(1, id);
    while (pictures.step())
        library->pictures_named.emplace_back(static_cast<long>(pictures.integer(0)),
                                             pictures.text(1));
}

void read_problems(Statement& problems, int64_t id, indexed_library* library) {
    problems.reset();
    problems.bind(1, id);
    while (problems.step())
        library->problems.push_back(
            {problems.text(0), static_cast<long>(problems.integer(1)), problems.text(2)});
}

}  // namespace

bool CollectionIndex::libraries(const std::function<void(const indexed_library&)>& each) {
    Statement libs(db_,
                   "SELECT id, path, family, archive, names_path, names_size, names_mtime,"
                   " pictures_path, pictures_size, pictures_mtime FROM library ORDER BY id");
    Statement source(db_, "SELECT path, size, mtime, parent FROM source WHERE id = ?");
    Statement pictures(db_, "SELECT number, name FROM picture WHERE library = ? ORDER BY number");
    Statement problems(db_,
                       "SELECT file, offset, text FROM problem WHERE library = ? ORDER BY rowid");
    // Libraries are handed on as their rows are read, so those ahead of a failure have already
    // reached each. The library is gone after the call, so each must copy what it wants to keep.
    while (libs.step()) {
        indexed_library library;
        const int64_t id = libs.integer(0);
        library.path = libs.text(1);
        library.family = libs.text(2);
        library.names = {libs.text(4), static_cast<uint64_t>(libs.integer(5)), libs.integer(6)};
        library.pictures = {libs.text(7), static_cast<uint64_t>(libs.integer(8)), libs.integer(9)};
        // NULL marks a library that lies directly on disk; its list of archives stays empty.
        if (sqlite3_column_type(libs.raw(), 3) != SQLITE_NULL &&
            !archive_chain(source, libs.integer(3), &library.archives)) {
            error_ = "a library's archive is missing from the index";
            return false;
        }
        read_pictures(pictures, id, &library);
        read_problems(problems, id, &library);
        // The reading loops end in the same way at the last row and at an error. Asking here keeps
        // a library with only part of its pictures or problems from being handed on.
        if (!pictures.ok() || !problems.ok()) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        each(library);
    }
    if (!libs.ok()) error_ = sqlite3_errmsg(db_);
    return libs.ok();
}
