# Bash completion of zanthor: its options, the .json files (and folders) for the
# export, and folders for --check and --preview, also as --check=FOLDER. Installed as
# share/bash-completion/completions/zanthor, which bash-completion loads when zanthor
# is first completed; it can also be sourced as it is.

_zanthor() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev='' before='' option=''
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD - 2]}
  local IFS=$'\n'
  COMPREPLY=()

  # "--check=FOLDER": bash makes "=" a word of its own when COMP_WORDBREAKS holds it
  # (as it does by default), and the word after it is what is completed.
  if [[ $cur == = && ($prev == --check || $prev == --preview) ]]; then
    cur=''
    option=folder
  elif [[ $prev == = && ($before == --check || $before == --preview) ]]; then
    option=folder
  elif [[ $prev == --check || $prev == --preview ]]; then
    option=folder
  elif [[ $cur == --check=* || $cur == --preview=* ]]; then
    # COMP_WORDBREAKS without "=": the whole word is replaced, option included.
    compopt -o filenames 2>/dev/null
    local name=${cur%%=*} folder
    for folder in $(compgen -d -- "${cur#*=}"); do
      COMPREPLY+=("$name=$folder")
    done
    return 0
  fi
  if [[ $option == folder ]]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    return 0
  fi

  # After "--" every word is the export, even one that begins with "-".
  local word options=1
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == -- ]] && options=0
  done
  if ((options)) && [[ $cur == -* ]]; then
    local names=(-h --help -V --version -q --quiet --no-pause -- --check --preview)
    COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
    return 0
  fi
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -f -X '!*.[Jj][Ss][Oo][Nn]' -- "$cur") $(compgen -d -- "$cur"))
  return 0
}
complete -F _zanthor zanthor
