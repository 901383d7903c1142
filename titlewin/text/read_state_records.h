#pragma once
// The read-state records of an extract output: beside the resume files, a file named
// after the output that receives the record of every read article written to it.
//
//   header               308 bytes  as a resume file's, tag "322b", the output's path,
//                                   current position 0, one forum entry
//   first record         308 bytes  the store's first title when the file was created
//   forum entry          72 bytes   the store's first forum entry
//   records              308 x R    appended, with mark number 0 and state 5
//
// Kept only when Resumdir is an absolute directory (not "$InputDir$"). A file of that
// name that belongs to another log is left as it is and receives nothing.
#include <string>

#include "store/article_base.h"
#include "store/article_extract.h"
#include "store/resume_header.h"

namespace miruka {

class ReadStateRecords {
public:
    // Opens the records of `output`, creating the file when there is none; `view` gives
    // the time and size of the loaded log for a new header.
    ReadStateRecords(const std::string& resumDir, const std::string& output, const ArticleBase& store,
                     const ResumeView& view);
    // Closes the file; one created here that received no record is removed.
    ~ReadStateRecords();
    ReadStateRecords(const ReadStateRecords&) = delete;
    ReadStateRecords& operator=(const ReadStateRecords&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& FileName() const { return file_; }
    void Append(const Article& a);

private:
    std::string file_;
    int fd_ = -1;
    bool created_ = false;
    int appended_ = 0;
};

// The extract writer with the read-state records of its output (when Resumdir keeps them).
ExtractResult ExtractWithReadState(ArticleBase& store, const LoadedFileTable& files, ExtractRequest request,
                                   const std::string& resumDir, const ResumeView& loadedLog);

}  // namespace miruka
