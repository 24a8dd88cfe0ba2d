// fsync in the browser. The design folder lives in memory and the page writes
// it back to IndexedDB once a save has completed, never from inside the save,
// while the save's temporary file still exists. Telling the page that a save
// has written is enough: it looks at the folder at the next key wait.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
    Module.page.folderWritten();
    return 0;
  },
});
